/*
 * Prints a reference of the registered components from their reflection data, as aligned text or
 * as a JSON array. The app is made first, since that fills the registry which both modes then
 * read. Names are looked up one by one; an unknown one turns the exit status to 1 but does not
 * stop the rest.
 */
#include "app/components.h"

#include <algorithm>
#include <iostream>

#include "app/schema.h"
#include "app/setup.h"
#include "engine/scene/reflect.h"

namespace karanlik {
namespace {

// Only a reference is marked required or optional; for other fields the flag is not shown.
std::string FieldKind(const eng::FieldInfo& f) {
    std::string kind = f.state ? "state" : "configuration";
    if (f.reference) kind += f.required ? ", required" : ", optional";
    if (!f.choices.empty()) {
        kind += ", one of";
        for (size_t i = 0; i < f.choices.size(); ++i) kind += (i ? ", " : " ") + f.choices[i];
    }
    return kind;
}

// What a number means and the values it may take ("m/s², above 0"); "" when neither is declared.
std::string Hint(const eng::FieldInfo& f) {
    std::string hint = f.unit;
    if (f.range) hint += (hint.empty() ? "" : ", ") + f.range->Text();
    return hint.empty() ? "" : "  " + hint;
}

void Print(const eng::ClassInfo& c, std::ostream& out) {
    out << c.name << "\n";
    for (auto& old : eng::Registry::Get().OldNames(c)) out << "  old name " << old << "\n";
    // The widest name among fields and statics sets one column for both. Handler names are not
    // measured, so they must not go through pad: a name over width + 2 would wrap the unsigned
    // subtraction. With a longest name of 8, a 4-letter name gets 8 + 2 - 4 = 6 spaces.
    size_t width = 0;
    for (auto& f : c.fields) width = std::max(width, f.name.size());
    for (auto& s : c.statics) width = std::max(width, s.name.size());
    const auto pad = [&](const std::string& s) {
        return s + std::string(width + 2 - s.size(), ' ');
    };
    for (auto& f : c.fields)
        out << "  field    " << pad(f.name) << f.typeName << " (" << FieldKind(f) << ")" << Hint(f)
            << "\n";
    for (auto& s : c.statics) out << "  static   " << pad(s.name) << s.typeName << "\n";
    for (auto& h : c.handlers)
        out << "  handler  " << h.name << (h.takesFloat ? "(float)" : "()")
            << (h.isStatic ? " static" : "") << "\n";
}

}  // namespace

int RunComponents(const std::vector<std::string>& names, std::ostream& out, bool asJson) {
    auto app = MakeGameApp();  // registers every component the game knows
    std::vector<const eng::ClassInfo*> all = eng::Registry::Get().All();
    // Sorting affects only the full listing; named components come out in the order asked, repeats
    // included.
    std::sort(all.begin(), all.end(),
              [](const eng::ClassInfo* a, const eng::ClassInfo* b) { return a->name < b->name; });
    int status = 0;
    if (asJson) {
        // An unknown name is told on stderr, so what stdout has stays one JSON document.
        nlohmann::json list = nlohmann::json::array();
        if (names.empty())
            for (const eng::ClassInfo* c : all) list.push_back(ComponentJson(*c));
        for (const std::string& name : names) {
            if (const eng::ClassInfo* c = eng::Registry::Get().Find(name)) {
                list.push_back(ComponentJson(*c));
            } else {
                std::cerr << name << ": no such component\n";
                status = 1;
            }
        }
        // The list starts as an explicit array, so when no name is known this prints [] and not
        // null.
        out << list.dump(2) << "\n";
        return status;
    }
    if (names.empty()) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (i) out << "\n";
            Print(*all[i], out);
        }
        return status;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out << "\n";
        if (const eng::ClassInfo* c = eng::Registry::Get().Find(names[i])) {
            // Find answers to old names too, so a differing name means the entry below is headed
            // by the current one.
            if (c->name != names[i]) out << names[i] << " is the old name of " << c->name << "\n";
            Print(*c, out);
        } else {
            out << names[i] << ": no such component\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace karanlik
