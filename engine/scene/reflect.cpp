/*
 * Converts JSON into field values and looks up the class descriptions that list those fields. The
 * converters return false and leave their output untouched when the JSON does not fit, so a caller
 * can report it through a FieldContext. The registry owns each ClassInfo and indexes it by name;
 * Alias adds a further key to an existing entry, so the class has to be registered first. Create
 * uses an entry's factory, while SetFieldNow runs a field's load function with a context that
 * resolves references at once.
 */
#include "engine/scene/reflect.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/app.h"

namespace eng {

// A linear search in which the first match wins. The pointer goes into the vector, so it holds
// only until `fields` next grows.
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const StaticInfo* ClassInfo::FindStatic(std::string_view n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}
const HandlerInfo* ClassInfo::FindHandler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

namespace detail {

bool JsonToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool JsonToVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[i].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool JsonToVec2(const json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    for (int i = 0; i < 2; ++i)
        if (!j[i].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool JsonToColor(const json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so an array of three numbers gives an opaque colour.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // One '#' plus three or four pairs of hex digits: 7 or 9 characters.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        auto hex = [&](size_t at, float& dst) {
            int value = 0;
            for (size_t k = at; k < at + 2; ++k) {
                const char c = s[k];
                int d = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
                if (d < 0) return false;
                // For "80" the value goes 0, 8, then 8 * 16 + 0 = 128, which becomes 128 / 255,
                // about 0.502.
                value = value * 16 + d;
            }
            dst = static_cast<float>(value) / 255.0f;
            return true;
        };
        // Parsed into a local so that a bad digit in a later pair leaves `out` unchanged.
        Color c;
        if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
        if (s.size() == 9 && !hex(7, c.a)) return false;
        out = c;
        return true;
    }
    return false;
}

std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            // Built in steps: GCC 12 warns falsely (-Wrestrict) on "\"" + s at -O2.
            std::string out(1, '"');
            out += j.get<std::string>();
            out += '"';
            return out;
        }
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return j.dump();
    }
}

json PathOf(const Object* o) { return o ? json(o->path()) : json(""); }

// Three outcomes: null or "" sets `empty` and returns null; a non-empty string returns a pointer
// into `j`, which must outlive it; anything else returns null with `empty` false, which tells a
// wrong type from an empty reference.
const std::string* ReferencePath(const json& j, bool& empty) {
    empty = j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty());
    return !empty && j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
}

void NotAPath(const json& j, const std::string& target, FieldContext& ctx) {
    ctx.Error("expected a path to a " + target + ", found " + Describe(j));
}

void UnboundReference(Object* found, const std::string& path, const std::string& target,
                      FieldContext& ctx, int element) {
    // A negative `element` means a single reference, so the message gets no list position.
    const std::string at = element >= 0 ? "element " + std::to_string(element) + ": " : "";
    if (!found) return ctx.Error(at + "unresolved reference \"" + path + "\"");
    ctx.Error(at + "\"" + path + "\" has no " + target);
}

namespace {
// A field's value as a designer would write it: 1.8, not 1.7999999523162842.
std::string Shown(const json& v) {
    if (v.is_number()) return FormatNumber(v.get<double>());
    if (!v.is_array()) return v.dump();
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Shown(v[i]);
    return out + "]";
}
}  // namespace

FieldLoad LimitedLoad(FieldLoad load, FieldRange range, std::function<json(const Component&)> get) {
    return [load = std::move(load), range, get = std::move(get)](Component& c, const json& j,
                                                                 FieldContext& ctx) {
        // Limit works on a copy, because `j` is const and an in-range value is loaded exactly as
        // written.
        json value = j;
        bool refused = false;
        const std::string found = range.Limit(value, refused);
        if (found.empty()) return load(c, j, ctx);
        const std::string outside = found + " is out of range (" + range.Text() + "); ";
        // `load` is skipped here, so `get` reads the value the field already had.
        if (refused) return ctx.OutOfRange(outside + "kept " + Shown(get(c)));
        load(c, value, ctx);
        // Read back after loading, so the message shows what the field now holds: with a range of
        // 0 to 10, a scene value of 12 is reported as clamped to 10.
        ctx.OutOfRange(outside + "clamped to " + Shown(get(c)));
    };
}

}  // namespace detail

const char* KeepName(const std::string& name) {
    static std::unordered_set<std::string> names;
    // The set's nodes do not move when it rehashes, so earlier pointers stay valid; a repeated
    // name returns the same pointer.
    return names.insert(name).first->c_str();
}

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

const ClassInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

ClassInfo& Registry::Add(std::unique_ptr<ClassInfo> info) {
    // Taken before the move empties `info`. The ClassInfo itself stays put on the heap, even when
    // `classes_` reallocates.
    ClassInfo& added = *info;
    classes_.push_back(std::move(info));
    // The key is a view of the entry's own name, so that name must not change once added.
    byName_.emplace(added.name, &added);
    return added;
}

bool Registry::Alias(const std::string& oldName, const std::string& name) {
    ClassInfo* info = FindMutable(name);
    // The second test refuses a `name` that is itself an old name, so aliases never form chains.
    if (!info || info->name != name || Find(oldName)) return false;
    auto kept = renamed_.emplace(oldName, name).first;
    // The view must point at the map's own key, which stays in place; one of the `oldName`
    // parameter would dangle once the caller's string is gone.
    byName_.emplace(kept->first, info);
    info->type.oldNames.push_back(oldName);
    return true;
}

const std::string* Registry::RenamedTo(std::string_view oldName) const {
    auto it = renamed_.find(oldName);
    return it == renamed_.end() ? nullptr : &it->second;
}

ClassInfo* Registry::FindMutable(std::string_view name) {
    return const_cast<ClassInfo*>(std::as_const(*this).Find(name));
}

std::vector<const ClassInfo*> Registry::All() const {
    std::vector<const ClassInfo*> out;
    for (auto& c : classes_) out.push_back(c.get());
    return out;
}

Component* Registry::Create(std::string_view name, Object& object) const {
    const ClassInfo* info = Find(name);
    if (!info) return nullptr;
    // The component gets the entry's type, so one created through an old name still carries the
    // current name.
    return &object.AttachComponent(info->create(), info->type);
}

namespace {
class ImmediateContext : public FieldContext {
public:
    explicit ImmediateContext(Object& o) : self_(o) {}
    Object& self() override { return self_; }
    void Defer(std::function<void()> resolve) override { resolve(); }
    Object* Resolve(const std::string& path) override {
        // A leading '/' searches from the scene, which an object outside one lacks; other paths
        // start at the object itself.
        if (!path.empty() && path.front() == '/') {
            Scene* s = self_.scene();
            return s ? s->Find(path) : nullptr;
        }
        return self_.Find(path);
    }
    void Error(const std::string& message) override {
        // Keeps the first problem only. OutOfRange also ends up here by default, so a clamped
        // value returns a message even though the field was set.
        if (error.empty()) error = message;
    }
    std::string error;

private:
    Object& self_;
};
}  // namespace

std::string SetFieldNow(Component& c, const FieldInfo& field, const json& value) {
    // Deferred work may hold a pointer to this local context; Defer runs it immediately, before
    // the context goes out of scope.
    ImmediateContext ctx(c.object());
    field.load(c, value, ctx);
    return ctx.error;
}

}  // namespace eng
