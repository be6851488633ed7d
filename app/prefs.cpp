#include "app/prefs.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "engine/platform/saved.h"
#include "game/game.h"

namespace karanlik {
namespace {

// Gives the shortest digits that read back as the same float, whatever the locale: 0.1f becomes
// "0.1", not "0.100000001". The buffer is far longer than any float needs, so the result's error
// is not checked.
std::string FloatText(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Tries float, then int, and takes whatever is left as a string; std::get would throw if a fourth
// type were added to the variant. In the quoted form, bytes that are not valid UTF-8 are replaced,
// where the JSON library would otherwise throw and end the listing.
std::string ValueText(const eng::PrefValue& v, bool quoteStrings) {
    if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    const auto& s = std::get<std::string>(v);
    if (!quoteStrings) return s;
    // Quoted, so spaces and line breaks in a value stay visible in a listing.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Nothing is returned for text that is not wholly a value of the type. "12abc" stops the int parse
// at the a, short of the end, and is refused; so are an empty text and a leading space or plus
// sign.
std::optional<eng::PrefValue> ParseValue(const std::string& type, const std::string& text) {
    const char* end = text.data() + text.size();
    if (type == "float") {
        float f = 0;
        auto r = std::from_chars(text.data(), end, f);
        // from_chars accepts "inf" and "nan", so finiteness needs its own test.
        if (r.ec != std::errc() || r.ptr != end || !std::isfinite(f)) return std::nullopt;
        return f;
    }
    if (type == "int") {
        int32_t i = 0;
        auto r = std::from_chars(text.data(), end, i);
        // A number beyond 32 bits, such as 2147483648, sets the error code here instead of
        // wrapping.
        if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
        return i;
    }
    // Any other type name is taken as a string; the TYPE option admits only float, int and string,
    // so no misspelt type gets this far.
    return text;
}

const char* Article(eng::PrefType t) { return t == eng::PrefType::Int ? "an " : "a "; }

// A known key takes only its own type and documented values: a wrong type reads back as the
// default, a value out of range as something the game never wrote. False, said why, when the
// value is refused.
bool AllowedForKey(const PrefsArgs& args, const eng::PrefValue& value) {
    game::RegisterComponents();  // the keys are declared with the holders' reflection
    const eng::SaveKeyInfo* k = eng::SaveKeys::Find(args.key);
    if (!k || k->Allows(value)) return true;
    std::cerr << "karanlik prefs: \"" << k->key << "\" holds " << Article(k->type)
              << eng::PrefTypeName(k->type) << " (" << k->RangeText() << ")";
    if (static_cast<eng::PrefType>(value.index()) != k->type)
        std::cerr << ", not " << Article(static_cast<eng::PrefType>(value.index())) << args.type;
    else
        std::cerr << "; " << ValueText(value, true) << " is not allowed";
    std::cerr << "; --force stores it anyway\n";
    return false;
}

int ShowPrefs(const eng::PrefStore& store, const PrefsArgs& args) {
    if (args.all) {
        game::RegisterComponents();  // the keys are declared with the holders' reflection
        for (const auto& k : eng::SaveKeys::All()) {
            const eng::PrefValue* v = store.Find(k.key);
            const bool set = v && static_cast<eng::PrefType>(v->index()) == k.type;
            std::cout << k.key << '\t' << eng::PrefTypeName(k.type) << "\tdefault "
                      << k.DefaultText() << '\t'
                      << (set ? "set " + ValueText(*v, true)
                          : v ? std::string("stored as another type: reads as the default")
                              : std::string("not set"))
                      << '\t' << k.mirror << '\t' << k.meaning << '\t' << k.RangeText() << '\n';
        }
        for (const auto& e : store.Entries())
            if (!eng::SaveKeys::Find(e.key))
                std::cout << e.key << '\t' << eng::PrefTypeName(e.type()) << "\t\tset "
                          << ValueText(e.value, true) << "\t\tnot a key of the game\n";
        return 0;
    }
    if (args.action == "list") {
        for (const auto& e : store.Entries())
            std::cout << e.key << '\t' << eng::PrefTypeName(e.type()) << '\t'
                      << ValueText(e.value, true) << '\n';
        return 0;
    }
    if (args.action == "get") {
        const eng::PrefValue* v = store.Find(args.key);
        if (!v) {
            std::cerr << "karanlik prefs: no key \"" << args.key << "\"\n";
            return 1;
        }
        std::cout << ValueText(*v, false) << '\n';
        return 0;
    }
    std::cerr << "karanlik prefs: say list, get, set, delete or reset\n";
    return 2;
}

// The store in `dir` as it is now, for a look; null after saying why it cannot be read.
std::unique_ptr<eng::PrefStore> Look(const std::filesystem::path& dir) {
    const auto file = dir / eng::Prefs::kFileName;
    std::string error;
    auto snapshot = eng::PrefStore::Read(file, error);
    // A folder no one may write (an installed copy, a read-only mount) keeps SQLite from making
    // its lock files; the game reads such a store as unchanging, and so does this.
    if (!snapshot && ::access(dir.c_str(), W_OK) != 0) {
        std::string again;
        snapshot = eng::PrefStore::Read(file, again, true);
    }
    if (!snapshot)
        std::cerr << "karanlik prefs: the save store in " << dir.string() << " cannot be read ("
                  << error << ")\n";
    return snapshot;
}

}  // namespace

void AddPrefsCommand(CLI::App& cli, PrefsArgs& args) {
    args.command = cli.add_subcommand(
        "prefs", "Read and change the save store: list [--all], get, set [--force], delete, reset");
    args.command->require_subcommand(1);
    // Global options (--data-dir) are taken after the action too.
    args.command->fallthrough();
    auto* list = args.command->add_subcommand("list", "Every key with its type and value");
    list->add_flag("--all", args.all,
                   "every key the game knows, set or not, with its type, default, holder, "
                   "meaning and allowed values; then any stored key the game does not know");
    list->callback([&args] { args.action = "list"; });
    auto* get = args.command->add_subcommand("get", "Print one key's value");
    get->add_option("KEY", args.key, "the key, exactly")->required();
    get->callback([&args] { args.action = "get"; });
    auto* set = args.command->add_subcommand(
        "set", "Store a value; a key the game knows takes only its type and allowed values");
    set->add_option("KEY", args.key, "the key, exactly")->required();
    set->add_option("TYPE", args.type, "float, int or string")
        ->required()
        ->check(CLI::IsMember({"float", "int", "string"}));
    set->add_option("VALUE", args.value, "the value")->required();
    set->add_flag("--force", args.force,
                  "store it even when the game's key takes another type or the value is outside "
                  "the key's documented range (for testing)");
    set->callback([&args] { args.action = "set"; });
    auto* del = args.command->add_subcommand("delete", "Remove one key");
    del->add_option("KEY", args.key, "the key, exactly")->required();
    del->callback([&args] { args.action = "delete"; });
    auto* reset = args.command->add_subcommand("reset", "Remove every key (a fresh install)");
    reset->callback([&args] { args.action = "reset"; });
    for (auto* action : {list, get, set, del, reset}) action->fallthrough();
}

int RunPrefs(const eng::PlatformOptions& options, const PrefsArgs& args) {
    const auto dir = eng::DataDir::Resolve(options.dataDir, options.appName);
    if (args.action == "list" || args.action == "get") {
        // Looking takes no lock a running game could trip over, and makes nothing.
        auto snapshot = Look(dir);
        return snapshot ? ShowPrefs(*snapshot, args) : 1;
    }
    if (!eng::DataDir::Use(dir, false)) {
        std::cerr << "karanlik prefs: the save store in " << dir.string()
                  << " cannot be used; nothing was read or changed\n";
        return 1;
    }
    eng::PrefStore& store = eng::Prefs::Store();
    // A write the store could not make (another program held the file) fails the tool, and
    // is then dropped: the exit status and the message say what the file holds.
    const auto written = [&store] {
        if (store.inMemory()) return false;
        if (store.Flush(eng::PrefStore::kCloseWaitMs)) return true;
        const bool locked = store.lockedOut();
        store.DropUnsaved();
        std::cerr << "karanlik prefs: nothing was changed: "
                  << (locked ? "another program (a running game?) holds the save store's lock"
                             : "the save store cannot be written")
                  << '\n';
        return false;
    };

    if (args.action == "set") {
        auto value = ParseValue(args.type, args.value);
        if (!value) {
            std::cerr << "karanlik prefs: \"" << args.value << "\" is not a valid " << args.type
                      << (args.type == "int" ? " (a whole number of 32 bits)"
                                             : " (a finite number)")
                      << '\n';
            return 2;
        }
        if (!args.force && !AllowedForKey(args, *value)) return 1;
        store.Set(args.key, std::move(*value));
        return written() ? 0 : 1;  // when the write failed, the store has said why
    }
    if (args.action == "delete") {
        if (!store.Delete(args.key)) {
            std::cerr << "karanlik prefs: no key \"" << args.key << "\"\n";
            return 1;
        }
        return written() ? 0 : 1;
    }
    if (args.action == "reset") {
        const size_t n = store.size();
        store.Clear();
        if (!written()) return 1;
        std::cout << "removed " << n << " key" << (n == 1 ? "" : "s") << '\n';
        return 0;
    }
    std::cerr << "karanlik prefs: say list, get, set, delete or reset\n";
    return 2;
}

}  // namespace karanlik
