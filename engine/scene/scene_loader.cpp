/*
 * Turns JSON scene and prefab text into a tree of objects with components, and collects what is
 * wrong with it as a list of problems. Text is parsed with a depth limit, then one build walks the
 * document: each node becomes an object, its body is applied in a fixed order, and references are
 * only queued. Once the tree is complete, the queue is resolved and required references are
 * checked. The build tracks the object, file and field being read so that messages can name them.
 * It points at labels held by the caller and the prefab cache, so both must outlive it.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "engine/scene/visual.h"
#include "engine/ui/rect.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Held in a function-local static, so the map exists on first use and other modules may register
// handlers from their own static initialisers. Entries of an unordered_map keep their addresses
// when it grows, which lets ApplyBody hold pointers to handlers while it works.
std::unordered_map<std::string, SceneLoader::StanzaHandler>& Stanzas() {
    static std::unordered_map<std::string, SceneLoader::StanzaHandler> stanzas;
    return stanzas;
}

// Reads the whole of `file` into `out` and returns false when it cannot be opened, measured or
// fully read. An empty file counts as read and leaves `out` empty.
bool ReadFile(const fs::path& file, std::string& out) {
    // Opening at the end makes the first tellg() the file's size; the seek back to 0 below is
    // needed before reading. Binary mode keeps that size equal to the number of bytes read, with
    // no newline translation.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // Read in one piece: a big level is megabytes, and a stream copy of it costs as much again.
    const auto size = in.tellg();
    // tellg() gives -1 on failure, which as a size_t would ask resize for an enormous buffer.
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

// A prefab path is a content-relative file under prefabs/, never a way out of the content.
bool SafePrefabPath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    // "prefabs/" is 8 characters and ".json" is 5, so 14 is the shortest path that has at least
    // one character between them: "prefabs/a.json" passes and "prefabs/.json" does not.
    if (p.rfind("prefabs/", 0) != 0 || p.size() < 14 || p.substr(p.size() - 5) != ".json")
        return false;
    // Compares whole path components, so "prefabs/../x.json" is refused while a file name that
    // merely contains two dots, such as "prefabs/a..b.json", is accepted.
    for (const auto& part : fs::path(p))
        if (part == ".." || part == ".") return false;
    return true;
}

// Children by parent and name: the loader's one index of the objects it builds. Open
// addressing over a flat array, since a big level looks up every object at least twice and a
// node-based map pays a cache miss per node on top of the one for the object itself.
class ChildIndex {
public:
    // Probes forward from the hashed slot until the child or an empty slot turns up. The loop has
    // no other exit, so it relies on the table being at most half full. The stored hash is
    // compared first, so an object is touched only when it is very likely the right one.
    Object* Find(const Object* parent, std::string_view name) const {
        if (slots_.empty()) return nullptr;
        const size_t hash = Hash(parent, name), mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.child) return nullptr;
            if (s.hash == hash && s.child->parent() == parent && s.child->name() == name)
                return s.child;
        }
    }
    /// `child`, whose name no sibling in the index has.
    void Add(Object* child) {
        // Grows before placing, so the half-full rule holds after the insert too. The first Add
        // sees 2 > 0 and makes 64 slots; the 33rd sees 66 > 64 and doubles to 128.
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Place({Hash(child->parent(), child->name()), child});
        ++used_;
    }

private:
    struct Slot {
        size_t hash = 0;
        Object* child = nullptr;
    };
    // Combines the parent's address with the name, so equal names under different parents land in
    // different places. An entry is found only while the child keeps the parent and name it was
    // added with, since the hash is not recomputed later.
    static size_t Hash(const Object* parent, std::string_view name) {
        size_t h = std::hash<std::string_view>()(name) ^
                   (reinterpret_cast<uintptr_t>(parent) * 0x9e3779b97f4a7c15ull);
        // Slots are picked by the low bits, so the high bits, where the multiplication mixes best,
        // are folded down into them.
        return h ^ (h >> 29);
    }
    // Takes the first free slot at or after the hashed one, wrapping at the end. It does not look
    // for duplicates or check for room; Add and Grow see to the room.
    void Place(Slot slot) {
        const size_t mask = slots_.size() - 1;
        size_t i = slot.hash & mask;
        while (slots_[i].child) i = (i + 1) & mask;
        slots_[i] = slot;
    }
    // Doubles the table and places each entry again, because the mask changes with the size. The
    // stored hashes are reused, so no object or name is read.
    void Grow() {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
        for (const Slot& s : old)
            if (s.child) Place(s);
    }
    std::vector<Slot> slots_;  // a power of two long, at most half full
    // Only goes up: the index has no removal, and so needs no markers for deleted slots in Find.
    size_t used_ = 0;
};

// A DOM parser that refuses nesting past SceneLoader::kMaxJsonDepth where the parser's own
// callback would (a container opened, a key or a value read, that deep), without the callback
// parser's copy of every key.
class DepthLimitedParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // Deliberately not a json::exception, so ParseJsonWithComments can catch it separately and
    // word its own message.
    struct TooDeep {};
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    // The `true` makes the base class throw on a parse error instead of just returning false;
    // ParseJsonWithComments depends on catching that exception.
    explicit DepthLimitedParser(json& out) : Base(out, true) {}

    bool null() { return Check() && Base::null(); }
    bool boolean(bool v) { return Check() && Base::boolean(v); }
    bool number_integer(json::number_integer_t v) { return Check() && Base::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Check() && Base::number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return Check() && Base::number_float(v, s);
    }
    bool string(json::string_t& v) { return Check() && Base::string(v); }
    bool binary(json::binary_t& v) { return Check() && Base::binary(v); }
    bool key(json::string_t& v) { return Check() && Base::key(v); }
    // The check runs before the depth goes up. With a limit of N, container number N + 1 may still
    // open, and the first key, value or container inside it throws. An empty container at that
    // depth therefore passes.
    bool start_object(std::size_t n) { return Check() && (++depth_, Base::start_object(n)); }
    bool end_object() { return --depth_, Base::end_object(); }
    bool start_array(std::size_t n) { return Check() && (++depth_, Base::start_array(n)); }
    bool end_array() { return --depth_, Base::end_array(); }

private:
    // Either throws or returns true. The bool is there only so that it can be chained with && in
    // front of each base call.
    bool Check() const {
        if (depth_ > SceneLoader::kMaxJsonDepth) throw TooDeep{};
        return true;
    }
    int depth_ = 0;
};

// The path of a child that may not exist yet, for messages about objects that were refused. The
// root adds nothing: "Door" under the root gives "/Door", and under "/Room" gives "/Room/Door".
std::string ChildPath(const Object* parent, const std::string& name) {
    return (parent && parent->parent() ? parent->path() : std::string()) + "/" + name;
}

// "number overflow parsing '1e999'" comes without a place: the first standalone
// occurrence of the number in the text gives its line and column.
std::string Placed(const std::string& text, const std::string& message) {
    const auto open = message.find('\''), close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 1) return message;
    const std::string token = message.substr(open + 1, close - open - 1);
    auto partOfNumber = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
    };
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        const size_t end = at + token.size();
        // A hit inside a longer number is passed over: looking for 1e999 in "[21e999, 1e999]", the
        // first match has a '2' before it and is skipped, and the second is used.
        if ((at > 0 && partOfNumber(text[at - 1])) ||
            (end < text.size() && partOfNumber(text[end])))
            continue;
        // Lines and columns count from 1. Columns count bytes, so a multi-byte character earlier
        // on the line moves the column by more than one.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               message;
    }
    return message;
}

// The message of a json exception without its "[json.exception.type_error.302] " prefix.
std::string JsonExceptionText(const std::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

}  // namespace

// Joins the parts with ": " and leaves out the empty object or field, so a problem with the file
// as a whole reads "FILE: MESSAGE" and one in a field "FILE: OBJECT: FIELD: MESSAGE".
std::string LoadProblem::Line() const {
    std::string out = file;
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    return out + ": " + message;
}

// Parses into a local value and moves it to `out` only on success. Text that is not valid leaves
// `out` as it was, while text nested too deeply resets it to null. Either way the function returns
// false with `error` set, and neither exception leaves it.
bool ParseJsonWithComments(const std::string& text, json& out, std::string& error) {
    // Deeper nesting than any scene needs would take the stack of whoever walks the value.
    try {
        json parsed;
        DepthLimitedParser parser(parsed);
        // The two flags demand that nothing follows the top value and that comments are skipped.
        json::sax_parse(text, &parser, json::input_format_t::json, true, true);
        out = std::move(parsed);
        return true;
    } catch (const DepthLimitedParser::TooDeep&) {
        out = json();
        error = "arrays and objects nested more than " +
                std::to_string(SceneLoader::kMaxJsonDepth) + " deep";
        return false;
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: …"; a number
        // too big for a double ("1e999") is an out_of_range error without a place.
        std::string what = e.what();
        if (auto at = what.find("at line"); at != std::string::npos)
            what = what.substr(at + 3);
        else
            what = Placed(text, JsonExceptionText(e));
        error = "not valid JSON: " + what;
        return false;
    }
}

// A second registration under the same key replaces the first. ApplyBody compares its own keys
// first, so a handler registered as, say, "tag" or "children" would not be called.
void SceneLoader::RegisterStanza(const std::string& key, StanzaHandler handler) {
    Stanzas()[key] = std::move(handler);
}
bool SceneLoader::HasStanza(const std::string& key) { return Stanzas().count(key) > 0; }

// Cached behind a unique_ptr, so `doc` and `label` stay at the same address while further prefabs
// are added to the cache. Builds keep pointers to `label`, and BuildObject holds on to `doc`
// across recursive calls that may load more files.
struct SceneLoader::PrefabFile {
    json doc;
    std::string label;  ///< the file as problems name it
};

// --- one build ---------------------------------------------------------------------

struct SceneLoader::Build : FieldContext {
    // Thrown when the scene grows past kMaxObjects: nothing more of it is worth building.
    struct TooManyObjects {};
    // Files are named by the label the build holds for the whole of it (the scene's, or the
    // cached prefab's), so a reference or component does not copy its file's path.
    struct Deferred {
        // Exactly one of `resolve` and `bind` is set; Finish tests `bind` to tell which. The rest
        // of the record is the site at the time of queuing, restored before the call so that late
        // errors still name the right object and field.
        std::function<void()> resolve;  // or, for a reference, `bind` given `path`
        Bind bind;
        std::string path;
        Object* self;
        const std::string* file;
        std::string field;
    };
    // One record for each component this build added. Finish goes through them to check required
    // references. `file` is where the component was first added, even when a prefab's instance
    // changes its fields later.
    struct Created {
        Component* component;
        const ClassInfo* info;
        const std::string* file;
    };

    SceneLoader& loader;
    std::unique_ptr<Scene> scene;
    // In blocks, not one array: a big level's thousands of records would otherwise be copied
    // into fresh, untouched memory every time the array doubled.
    std::deque<Deferred> deferred;
    std::deque<Created> created;
    std::vector<std::string> prefabStack;
    // Every object built, by parent and name: a new name is checked against its siblings and
    // each step of a reference's path is found without a scan of every sibling, so a big
    // level loads and binds in time linear in its size.
    ChildIndex children;
    // Counts what NewObject makes; the root is not included. ExpandLayout reads it to judge
    // whether a whole layout still fits.
    size_t objects = 0;
    int depth = 0;  // of the object being built, in the tree
    // Set when a prefab is checked on its own: the path of its instance. References out of it
    // and references left for its instances to fill are then the instancing scene's to check.
    std::string piece;
    // Set or cleared by each Resolve and used up by the next Error, which then stays silent once.
    bool resolvedOutside = false;
    // What Error() and Defer() attach to.
    inline static const std::string kNoFile;
    // The current site. At sets the three fields together and ClearSite empties them together; a
    // json exception that escapes a field leaves them set, which is how Unexpected knows where it
    // happened.
    Object* self_ = nullptr;
    const std::string* file_ = &kNoFile;
    std::string field_;

    Build(SceneLoader& l, std::string sceneName)
        : loader(l), scene(std::make_unique<Scene>(std::move(sceneName))) {}

    Object& self() override { return *self_; }
    // Copies the current site along with the work, since by the time Finish runs it the build has
    // moved on to other fields.
    void Defer(std::function<void()> resolve) override {
        deferred.push_back({std::move(resolve), {}, {}, self_, file_, field_});
    }
    void DeferResolve(std::string path, Bind bind) override {
        deferred.push_back({{}, std::move(bind), std::move(path), self_, file_, field_});
    }
    // A path starting with '/' is walked from the root, others from the current object, and
    // without a current object a relative path finds nothing. The root itself is not a valid
    // target and gives null.
    Object* Resolve(const std::string& path) override {
        const bool absolute = !path.empty() && path.front() == '/';
        Object* o = absolute ? Walk(scene->root(), path) : self_ ? Walk(*self_, path) : nullptr;
        if (o == &scene->root()) o = nullptr;
        // Decides whether a failed absolute path points out of the prefab being checked. With
        // `piece` "/Door", "/Room/Lamp" and "/Doorway" are outside and stay silent, while
        // "/Door/Knob" is inside and is reported if missing. The added "/" is what keeps
        // "/Doorway" from passing as part of "/Door".
        resolvedOutside = !o && !piece.empty() && !path.empty() && path.front() == '/' &&
                          path != piece && path.rfind(piece + "/", 0) != 0;
        return o;
    }
    // `path` from `from`, its "." and ".." taken as written ("A/../B" is "B" whether or not
    // there is an A); null when it climbs above the root or names no object.
    Object* Walk(Object& from, std::string_view path) const {
        // `at` stays on the last object that exists while `missing` counts the names below it that
        // do not. For "A/B/../../C" with no A, the count goes 1, 2, 1, 0, and C is then looked up
        // from the starting object.
        Object* at = &from;
        size_t missing = 0;  // names walked into that are not there, for ".." to climb out of
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            if (part == "..") {
                if (missing > 0)
                    --missing;
                else if (!(at = at->parent()))
                    return nullptr;
            } else if (!part.empty() && part != ".") {
                if (missing > 0)
                    ++missing;
                else if (Object* child = Child(*at, part))
                    at = child;
                else
                    missing = 1;
            }
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        return missing > 0 ? nullptr : at;
    }
    Object* Child(const Object& parent, std::string_view name) const {
        // An object that something other than the loader added is found the slow way.
        Object* child = children.Find(&parent, name);
        return child ? child : parent.Child(name);
    }
    // Files the message under the current site. A failure that Resolve marked as outside the
    // prefab is dropped, and the exchange clears the mark so that the following error is reported
    // again.
    void Error(const std::string& message) override {
        if (std::exchange(resolvedOutside, false)) return;
        loader.problems_.push_back(
            {*file_, self_ ? self_->path() : std::string(), field_, message});
    }

    // Reports with an explicit place, for checks made while no site is set. It pays no heed to
    // `resolvedOutside`.
    void Problem(const std::string& file, const std::string& object, const std::string& field,
                 const std::string& message) {
        loader.problems_.push_back({file, object, field, message});
    }
    // Keeps the address of `file`, not a copy, so the string must live until the build is over.
    // References queued by Defer hold the same pointer up to Finish.
    void At(Object* o, const std::string& file, std::string_view field) {
        self_ = o;
        file_ = &file;
        field_ = field;
    }
    // The field "prefix.key", composed in place: this runs for every field a scene sets.
    void At(Object* o, const std::string& file, std::string_view prefix, std::string_view key) {
        self_ = o;
        file_ = &file;
        field_.assign(prefix).append(1, '.').append(key);
    }
    void ClearSite() {
        self_ = nullptr;
        file_ = &kNoFile;
        field_.clear();
    }

    // --- objects ---
    // False when `under` has a child called `name` already.
    bool NameIsFree(const Object& under, std::string_view name) const {
        return !children.Find(&under, name);
    }
    // Callers must have asked NameIsFree first, as both the tree and the index are told the name
    // is unique here. The limit is tested before anything is created: object number kMaxObjects is
    // still made and the next one throws, which ends the whole load.
    Object& NewObject(std::string name, Object& under) {
        if (++objects > kMaxObjects) throw TooManyObjects{};
        Object& o = under.AddUniqueChild(std::move(name));
        children.Add(&o);
        return o;
    }
    Object* BuildObject(const json& node, Object* parent, const std::string& file,
                        const std::string* nameOverride);
    void ApplyBody(const json& node, Object& obj, const std::string& file, bool isOverride);
    void ApplyComponents(const json& list, Object& obj, const std::string& file, bool isOverride);
    void LoadFields(Component& c, const ClassInfo& info, const json& fields, Object& obj,
                    const std::string& file, std::initializer_list<const char*> skip);
    Component* AddComponent(const std::string& type, Object& obj, const std::string& file);
    void ApplyRect(const json& j, Object& obj, const std::string& file);
    void ApplyVisual(const json& j, Object& obj, const std::string& file);
    void ExpandLayout(const json& j, Object& obj, const std::string& file);
};

// Makes one object from `node` under `parent`, or under the root when that is null. It returns
// null after reporting a problem when no object could be made; trouble inside the body is reported
// too but still gives the object. The name comes from `nameOverride` if given, else from the node,
// else from the prefab.
Object* SceneLoader::Build::BuildObject(const json& node, Object* parent, const std::string& file,
                                        const std::string* nameOverride) {
    Object& under = parent ? *parent : scene->root();
    if (!node.is_object()) {
        Problem(file, under.path(), "", "expected an object, found " + detail::Describe(node));
        return nullptr;
    }
    std::string name;
    if (nameOverride) {
        name = *nameOverride;
    } else if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) {
            Problem(file, under.path(), "name", "expected string, found " + detail::Describe(*it));
            return nullptr;
        }
        name = it->get<std::string>();
    }

    // An instance is built in two passes: the prefab's own node makes the object, then this node
    // is applied over it as an override, so its keys win.
    if (auto it = node.find("prefab"); it != node.end()) {
        // Where the instance goes; a nameless one (named by its prefab) by its parent.
        auto instance = [&] { return name.empty() ? under.path() : ChildPath(&under, name); };
        if (!it->is_string()) {
            Problem(file, instance(), "prefab",
                    "expected a path \"prefabs/NAME.json\", found " + detail::Describe(*it));
            return nullptr;
        }
        const std::string path = it->get<std::string>();
        if (prefabStack.size() >= static_cast<size_t>(kMaxPrefabDepth)) {
            Problem(file, instance(), "prefab",
                    "prefabs placed inside each other more than " +
                        std::to_string(kMaxPrefabDepth) + " deep");
            return nullptr;
        }
        // The stack holds the prefabs being expanded right now, so using one twice side by side is
        // fine and only nesting it in itself is refused. If a.json places b.json, which places
        // a.json, the message lists a -> b -> a.
        if (std::find(prefabStack.begin(), prefabStack.end(), path) != prefabStack.end()) {
            std::string chain;
            for (auto& p : prefabStack) chain += p + " -> ";
            Problem(file, instance(), "prefab", "prefab cycle: " + chain + path);
            return nullptr;
        }
        std::string error;
        const PrefabFile* loaded = loader.Prefab(path, error);
        if (!loaded) {
            Problem(file, instance(), "prefab", error);
            return nullptr;
        }
        const json* prefab = &loaded->doc;
        const std::string& label = loaded->label;
        // Checked even when the instance has a name of its own, so a malformed prefab is reported
        // in either case, against the prefab's file.
        if (auto n = prefab->find("name"); n != prefab->end() && !n->is_string()) {
            Problem(label, instance(), "name", "expected string, found " + detail::Describe(*n));
            return nullptr;
        }
        if (name.empty())
            if (auto n = prefab->find("name"); n != prefab->end()) name = n->get<std::string>();
        prefabStack.push_back(path);
        // `name` may still be empty. If this prefab's top node is itself a prefab instance, the
        // inner call then takes the name from the next file down; otherwise the inner call reports
        // that a name is needed. The prefab's label is passed so that its problems name its own
        // file.
        Object* obj = BuildObject(*prefab, parent, label, &name);
        prefabStack.pop_back();
        // On null the inner call has already reported why, so nothing is added here.
        if (obj) ApplyBody(node, *obj, file, true);
        return obj;
    }

    if (name.empty()) {
        Problem(file, under.path(), "name", "an object needs a name");
        return nullptr;
    }
    // Reference paths are split at '/', and Walk gives "." and ".." a meaning of their own, so an
    // object with such a name could not be reached by a path.
    if (name.find('/') != std::string::npos || name == ".." || name == ".") {
        Problem(file, ChildPath(&under, name), "name",
                "a name cannot contain '/' or be \".\" or \"..\"");
        return nullptr;
    }
    if (!NameIsFree(under, name)) {
        Problem(file, ChildPath(&under, name), "name",
                "duplicate name: another child of " +
                    (under.parent() ? under.path() : std::string("the scene")) +
                    " is already called \"" + name + "\"");
        return nullptr;
    }
    Object& obj = NewObject(name, under);
    ApplyBody(node, obj, file, false);
    return &obj;
}

// Applies everything but the name and prefab to an object that already exists. With `isOverride`
// the object came from a prefab: components and children already there are changed in place rather
// than added again. A bad value is reported and that part skipped, and the rest still goes on.
void SceneLoader::Build::ApplyBody(const json& node, Object& obj, const std::string& file,
                                   bool isOverride) {
    // One pass over the keys, then the parts in a fixed order: transform, UI rect, visual,
    // other modules' stanzas, components, layout, children, and the active flag last.
    const json *tag = nullptr, *position = nullptr, *rotation = nullptr, *scale = nullptr,
               *rect = nullptr, *visual = nullptr, *components = nullptr, *layout = nullptr,
               *children = nullptr, *active = nullptr;
    std::vector<std::pair<const StanzaHandler*, std::pair<const std::string*, const json*>>>
        stanzas;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json* value = &it.value();
        // BuildObject has dealt with both, or, for a child matched by name below, the name has
        // only served to find it.
        if (key == "name" || key == "prefab") continue;
        if (key == "tag")
            tag = value;
        else if (key == "position")
            position = value;
        else if (key == "rotation")
            rotation = value;
        else if (key == "scale")
            scale = value;
        else if (key == "rect")
            rect = value;
        else if (key == "visual")
            visual = value;
        else if (key == "components")
            components = value;
        else if (key == "layout")
            layout = value;
        else if (key == "children")
            children = value;
        else if (key == "active")
            active = value;
        else if (auto h = Stanzas().find(key); h != Stanzas().end())
            stanzas.push_back({&h->second, {&key, value}});
        else
            Problem(file, obj.path(), key,
                    key == "collider" || key == "body"
                        ? "no module handles the \"" + key + "\" stanza in this build"
                        : "unknown key \"" + key + "\"");
    }
    if (tag) {
        if (tag->is_string())
            obj.tag = tag->get<std::string>();
        else
            Problem(file, obj.path(), "tag", "expected string, found " + detail::Describe(*tag));
    }
    // Returns true only when the key is present and valid. `v` is shared by three calls and has no
    // initial value, so it may be read only after a true result.
    auto vec3 = [&](const json* j, const char* key, glm::vec3& out) {
        if (!j) return false;
        if (detail::JsonToVec3(*j, out)) return true;
        Problem(file, obj.path(), key, "expected vec3 [x, y, z], found " + detail::Describe(*j));
        return false;
    };
    glm::vec3 v;
    if (vec3(position, "position", v)) obj.transform.localPosition = v;
    if (vec3(rotation, "rotation", v)) obj.transform.SetLocalEulerAngles(v);
    if (vec3(scale, "scale", v)) obj.transform.localScale = v;
    if (rect) ApplyRect(*rect, obj, file);
    if (visual) ApplyVisual(*visual, obj, file);
    for (auto& [handler, kv] : stanzas) {
        std::string error;
        // The handler is not given this context, so the site serves one purpose here: if the
        // handler lets a json exception escape, Unexpected can name the stanza.
        At(&obj, file, *kv.first);
        const bool ok = (*handler)(obj, *kv.second, error);
        ClearSite();
        if (!ok) Problem(file, obj.path(), *kv.first, error.empty() ? "invalid stanza" : error);
    }
    if (components) ApplyComponents(*components, obj, file, isOverride);
    if (layout) ExpandLayout(*layout, obj, file);
    if (children) {
        const json* it = children;
        if (!it->is_array()) {
            // none
            Problem(file, obj.path(), "children",
                    "expected an array of objects, found " + detail::Describe(*it));
        } else if (depth >= kMaxObjectDepth) {
            Problem(file, obj.path(), "children",
                    "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        } else {
            // Top-level objects are at depth 0, so with a limit of N an object at depth N can
            // exist but cannot have a "children" array. The limit also bounds the recursion
            // between BuildObject and ApplyBody.
            ++depth;
            for (const json& child : *it) {
                // In an override, an entry that names a child the prefab already made edits that
                // child, and the flag is passed on so its own children are matched likewise. An
                // entry with "prefab" always asks for a new object, so reusing a taken name there
                // ends in the duplicate-name problem.
                if (isOverride && child.is_object() && !child.contains("prefab")) {
                    auto n = child.find("name");
                    if (n != child.end() && n->is_string())
                        if (Object* existing = obj.Child(n->get<std::string>())) {
                            ApplyBody(child, *existing, file, true);
                            continue;
                        }
                }
                BuildObject(child, &obj, file, nullptr);
            }
            --depth;
        }
    }
    if (active) {
        if (active->is_boolean())
            obj.SetActive(active->get<bool>());
        else
            Problem(file, obj.path(), "active",
                    "expected bool, found " + detail::Describe(*active));
    }
}

// Looks the type up before creating it, so an unknown name becomes a problem and a null result.
// Each component made goes into `created`, without which Finish would neither bind its sites nor
// check its required references.
Component* SceneLoader::Build::AddComponent(const std::string& type, Object& obj,
                                            const std::string& file) {
    const ClassInfo* info = Registry::Get().Find(type);
    if (!info) {
        Problem(file, obj.path(), type, "unknown component type \"" + type + "\"");
        return nullptr;
    }
    Component* c = Registry::Get().Create(type, obj);
    created.push_back({c, info, &file});
    return c;
}

void SceneLoader::Build::ApplyComponents(const json& list, Object& obj, const std::string& file,
                                         bool isOverride) {
    if (!list.is_array()) {
        Problem(file, obj.path(), "components",
                "expected an array of {\"type\": NAME, …}, found " + detail::Describe(list));
        return;
    }
    // Elements are independent: a bad one is reported by its index, counted from 0, and the others
    // are still applied.
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            Problem(file, obj.path(), "components",
                    "element " + std::to_string(i) + ": expected {\"type\": NAME, …}");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        // For a prefab's instance, the component already on the object is changed; only when it
        // has none of that type is one added. Outside an override each entry adds a component.
        Component* c = isOverride ? obj.GetComponent(typeName) : nullptr;
        if (!c) c = AddComponent(typeName, obj, file);
        if (!c) continue;
        // Looked up here because AddComponent, which does its own lookup, is not called when the
        // component existed already.
        const ClassInfo* info = Registry::Get().Find(typeName);
        if (auto e = entry.find("enabled"); e != entry.end()) {
            if (e->is_boolean())
                c->enabled = e->get<bool>();
            else
                Problem(file, obj.path(), typeName + ".enabled",
                        "expected bool, found " + detail::Describe(*e));
        }
        // Fields may stand beside "type" or inside a "fields" object. The latter are loaded second
        // and win when both set the same one. The three skipped keys belong to the entry itself; a
        // component field that happens to be called "type" can still be set through "fields",
        // where nothing is skipped.
        LoadFields(*c, *info, entry, obj, file, {"type", "enabled", "fields"});
        if (auto f = entry.find("fields"); f != entry.end()) {
            if (f->is_object())
                LoadFields(*c, *info, *f, obj, file, {});
            else
                Problem(file, obj.path(), typeName,
                        "fields: expected an object, found " + detail::Describe(*f));
        }
    }
}

// Matches each key to a reflected field and lets that field's own load function read the value.
// Unknown fields and running state are reported and passed over without stopping the rest.
void SceneLoader::Build::LoadFields(Component& c, const ClassInfo& info, const json& fields,
                                    Object& obj, const std::string& file,
                                    std::initializer_list<const char*> skip) {
    for (auto& [key, value] : fields.items()) {
        if (std::find(skip.begin(), skip.end(), std::string_view(key)) != skip.end()) continue;
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            Problem(file, obj.path(), info.name + "." + key,
                    "unknown field \"" + key + "\" of " + info.name);
            continue;
        }
        if (f->state) {
            Problem(file, obj.path(), info.name + "." + key,
                    "\"" + key +
                        "\" is state the component keeps while it runs; a scene cannot set it");
            continue;
        }
        // Runs before the value is read, so the watcher also sees values that then fail to load.
        // Keys of "rect" and "visual" do not come through here.
        if (loader.fieldWatcher_) loader.fieldWatcher_({file, obj, info, *f, value});
        // Must come before `load`, which may report an error or queue a reference, and both take
        // their place from the site.
        At(&obj, file, info.name, key);
        f->load(c, value, *this);
    }
    ClearSite();
}

// Sets the RectTransform of the object, adding one if there is none. The shorthands are applied
// first and the plain fields after, so the result does not depend on the order of keys: "stretch"
// yields to "anchor", and both yield to an explicit "anchorMin".
void SceneLoader::Build::ApplyRect(const json& j, Object& obj, const std::string& file) {
    if (!j.is_object()) {
        Problem(file, obj.path(), "rect", "expected an object, found " + detail::Describe(j));
        return;
    }
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) rt = static_cast<RectTransform*>(AddComponent("RectTransform", obj, file));
    if (!rt) return;
    const ClassInfo* info = Registry::Get().Find("RectTransform");
    if (auto s = j.find("stretch"); s != j.end()) {
        if (!s->is_boolean())
            Problem(file, obj.path(), "rect.stretch",
                    "expected bool, found " + detail::Describe(*s));
        else if (s->get<bool>())
            rt->Stretch();
    }
    if (auto a = j.find("anchor"); a != j.end()) {
        glm::vec2 v;
        // One point serves for both corners: [0.5, 1] makes anchorMin and anchorMax both (0.5, 1).
        if (detail::JsonToVec2(*a, v))
            rt->anchorMin = rt->anchorMax = v;
        else
            Problem(file, obj.path(), "rect.anchor",
                    "expected vec2 [x, y], found " + detail::Describe(*a));
    }
    for (auto& [key, value] : j.items()) {
        if (key == "stretch" || key == "anchor") continue;
        const FieldInfo* f = info->FindField(key);
        if (!f) {
            Problem(file, obj.path(), "rect." + key, "unknown rect key \"" + key + "\"");
            continue;
        }
        At(&obj, file, "rect", key);
        f->load(*rt, value, *this);
    }
    ClearSite();
}

// Sets the Visual of the object, adding one if there is none. Fields not mentioned keep their
// values, so an instance can change one part of its prefab's visual.
void SceneLoader::Build::ApplyVisual(const json& j, Object& obj, const std::string& file) {
    if (!j.is_object()) {
        Problem(file, obj.path(), "visual", "expected an object, found " + detail::Describe(j));
        return;
    }
    auto* v = obj.GetComponent<Visual>();
    if (!v) v = static_cast<Visual*>(AddComponent("Visual", obj, file));
    if (!v) return;
    const ClassInfo* info = Registry::Get().Find("Visual");
    for (auto& [key, value] : j.items()) {
        // In a "visual" stanza the field `kind` is written as "type"; each other key is the
        // field's own name.
        const FieldInfo* f = info->FindField(key == "type" ? "kind" : key);
        if (!f) {
            Problem(file, obj.path(), "visual." + key, "unknown visual key \"" + key + "\"");
            continue;
        }
        At(&obj, file, "visual", key);
        f->load(*v, value, *this);
    }
    ClearSite();
}

// Builds blocks and objects under `obj` from rows of text, one character to a cell. Options,
// legend and size are checked before anything is built, and the first fault there refuses the
// whole layout. Once building starts, trouble costs only the row, block or object concerned.
void SceneLoader::Build::ExpandLayout(const json& j, Object& obj, const std::string& file) {
    auto bad = [&](const std::string& what) { Problem(file, obj.path(), "layout", what); };
    if (!j.is_object()) return bad("expected an object, found " + detail::Describe(j));
    float cell = 2.0f, wallHeight = 3.0f;
    Color wallColor{0.35f, 0.33f, 0.3f, 1}, floorColor{0.2f, 0.2f, 0.2f, 1},
        ceilingColor{0.3f, 0.3f, 0.3f, 1};
    std::string wallMaterial, floorMaterial, ceilingMaterial;
    bool ceiling = false;
    // Accepts only names listed by Visual::Materials() and leaves `out` alone otherwise.
    auto material = [&](const json& value, std::string& out) {
        if (!value.is_string()) return false;
        const std::string m = value.get<std::string>();
        const auto& names = Visual::Materials();
        if (std::find(names.begin(), names.end(), m) == names.end()) return false;
        out = m;
        return true;
    };
    const json* rows = nullptr;
    const json* legend = nullptr;
    for (auto& [key, value] : j.items()) {
        if (key == "cell") {
            if (!detail::JsonToFloat(value, cell) || cell <= 0)
                return bad("cell: expected metres > 0");
        } else if (key == "wallHeight") {
            if (!detail::JsonToFloat(value, wallHeight) || wallHeight <= 0)
                return bad("wallHeight: expected metres > 0");
        } else if (key == "wallColor") {
            if (!detail::JsonToColor(value, wallColor)) return bad("wallColor: expected a colour");
        } else if (key == "floorColor") {
            if (!detail::JsonToColor(value, floorColor))
                return bad("floorColor: expected a colour");
        } else if (key == "ceilingColor") {
            if (!detail::JsonToColor(value, ceilingColor))
                return bad("ceilingColor: expected a colour");
        } else if (key == "wallMaterial" || key == "floorMaterial" || key == "ceilingMaterial") {
            std::string& out = key == "wallMaterial"    ? wallMaterial
                               : key == "floorMaterial" ? floorMaterial
                                                        : ceilingMaterial;
            if (!material(value, out)) return bad(key + ": expected a material name");
        } else if (key == "ceiling") {
            if (!value.is_boolean()) return bad("ceiling: expected bool");
            ceiling = value.get<bool>();
        } else if (key == "rows") {
            rows = &value;
        } else if (key == "legend") {
            legend = &value;
        } else {
            return bad("unknown layout key \"" + key + "\"");
        }
    }
    if (!rows || !rows->is_array()) return bad("rows: expected an array of strings");
    size_t longest = 0;
    for (auto& r : *rows) {
        if (!r.is_string()) return bad("rows: expected an array of strings");
        longest = std::max(longest, r.get_ref<const std::string&>().size());
    }
    // Each row counts at the width of the longest, so 3 rows of up to 10 cells count as 30. The
    // product is taken in double so that it cannot wrap round as a size_t would.
    if (static_cast<double>(rows->size()) * static_cast<double>(longest) >
        static_cast<double>(kMaxLayoutCells))
        return bad("rows: " + std::to_string(rows->size()) + " rows of up to " +
                   std::to_string(longest) + " cells; at most " + std::to_string(kMaxLayoutCells) +
                   " cells are supported in one layout");

    enum class Kind { Empty, Wall, Floor, Object };
    struct Cell {
        Kind kind = Kind::Empty;
        const json* object = nullptr;
        bool floor = false;
        glm::vec3 offset{0.0f};  // the object's "position", from the cell's centre
    };
    // The characters known without a legend: '#', '.' and space. A legend entry for one of them
    // replaces its meaning. A wall has no floor of its own, so no floor block is made beneath it.
    std::unordered_map<char, Cell> cells{
        {'#', {Kind::Wall}}, {'.', {Kind::Floor, nullptr, true}}, {' ', {}}};
    if (legend) {
        if (!legend->is_object())
            return bad("legend: expected {\"C\": \"wall\" | \"floor\" | \"empty\" | object}");
        for (auto& [key, value] : legend->items()) {
            // The size is in bytes, as rows are read byte by byte too; a character that takes
            // several bytes in UTF-8 is therefore refused.
            if (key.size() != 1) return bad("legend: \"" + key + "\" is not a single character");
            Cell c;
            if (value == "wall")
                c = {Kind::Wall};
            else if (value == "floor")
                c = {Kind::Floor, nullptr, true};
            else if (value == "empty")
                c = {};
            else if (value.is_object()) {
                // An object stands on a floor unless its "floor" says false. This way a row like
                // "..K.." keeps one unbroken floor block under the object.
                c = {Kind::Object, &value, true};
                if (auto f = value.find("floor"); f != value.end()) {
                    if (!f->is_boolean())
                        return bad("legend \"" + key + "\": floor: expected bool");
                    c.floor = f->get<bool>();
                }
                // Name and position are checked here once, so the loop over the cells below can
                // use them without testing each time.
                if (auto n = value.find("name"); n != value.end() && !n->is_string())
                    return bad("legend \"" + key + "\": name: expected string, found " +
                               detail::Describe(*n));
                if (auto p = value.find("position");
                    p != value.end() && !detail::JsonToVec3(*p, c.offset))
                    return bad("legend \"" + key + "\": position: expected vec3 [x, y, z], found " +
                               detail::Describe(*p));
            } else {
                return bad("legend \"" + key +
                           "\": expected \"wall\", \"floor\", \"empty\" or an object");
            }
            cells[key[0]] = c;
        }
    }

    const size_t nRows = rows->size();
    // The blocks and objects a layout makes are counted before any is built, so one that
    // would pass the scene's object limit is refused at once rather than after the work.
    size_t planned = 0;
    // Counts with the same rules by which runs are merged below, and the two must stay in step.
    // "##..K#", with K an object on a floor, gives a wall, a floor under "..K", the object and
    // another wall: 4. A prefab counts as one and the ceiling not at all; NewObject still stops
    // whatever goes over because of those.
    for (auto& r : *rows) {
        const std::string& row = r.get_ref<const std::string&>();
        const Cell* before = nullptr;
        for (char ch : row) {
            auto it = cells.find(ch);
            const Cell* cell = it == cells.end() ? nullptr : &it->second;
            if (cell && cell->kind == Kind::Object) ++planned;
            const bool wall = cell && cell->kind == Kind::Wall, floor = cell && cell->floor;
            const bool continues = before && (wall ? before->kind == Kind::Wall
                                                   : floor && before->kind != Kind::Wall &&
                                                         before->floor);
            if ((wall || floor) && !continues) ++planned;
            before = cell;
        }
    }
    if (objects + planned > kMaxObjects)
        return bad("rows: the layout makes " + std::to_string(planned) +
                   " walls, floors and objects; with the rest of the scene that is more than " +
                   std::to_string(kMaxObjects) + " objects");
    // Columns run along +x and rows along z, with the last row at z = 0 so that the text reads
    // like a map. With 3 rows and a cell of 2, row 0 column 1 is at (2, 0, 4). `col` is a float so
    // that a run's middle may fall between two cells.
    auto cellCentre = [&](size_t r, float col) {
        return glm::vec3(col * cell, 0.0f, static_cast<float>(nRows - 1 - r) * cell);
    };
    auto collider = Stanzas().find("collider");
    // One stanza for every block, its size set for each: a maze has hundreds of blocks.
    json solidBox{{"type", "box"}, {"size", {0.0f, 0.0f, 0.0f}}, {"fixed", true}};
    // Refers into `solidBox`, so setting its three numbers changes what the handler is given
    // without building the stanza again.
    json& solidSize = solidBox["size"];
    // Makes one box as a child of `obj`, setting the Visual's members directly rather than through
    // reflection. A taken name is reported and the block left out. When no "collider" handler is
    // registered, solid blocks are built without one.
    auto addBlock = [&](const std::string& name, glm::vec3 centre, glm::vec3 size, Color color,
                        const std::string& surface, bool solid) {
        if (!NameIsFree(obj, name))
            return Problem(file, ChildPath(&obj, name), "layout",
                           "duplicate name: \"" + name + "\"");
        Object& o = NewObject(name, obj);
        o.transform.localPosition = centre;
        auto* v = static_cast<Visual*>(AddComponent("Visual", o, file));
        if (v) {
            v->kind = Visual::Kind::Box;
            v->size = size;
            v->color = color;
            v->material = surface;
        }
        if (solid && collider != Stanzas().end()) {
            std::string error;
            solidSize[0] = size.x;
            solidSize[1] = size.y;
            solidSize[2] = size.z;
            if (!collider->second(o, solidBox, error)) Problem(file, o.path(), "collider", error);
        }
    };

    // Keyed by the address of the legend's cell. That holds because `cells` is complete by now and
    // is only searched from here on.
    std::unordered_map<const Cell*, json> placed;
    for (size_t r = 0; r < nRows; ++r) {
        const std::string& row = (*rows)[r].get_ref<const std::string&>();
        std::vector<const Cell*> line(row.size());
        bool rowOk = true;
        for (size_t c = 0; c < row.size(); ++c) {
            auto it = cells.find(row[c]);
            // Each unknown character of a row is reported, then the row as a whole is left out,
            // because `line` would hold null for those cells.
            if (it == cells.end()) {
                bad("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                    ": unknown layout character '" + std::string(1, row[c]) + "'");
                rowOk = false;
                continue;
            }
            line[c] = &it->second;
        }
        if (!rowOk) continue;
        // Runs of walls and floors along a row become one block each.
        for (size_t c = 0; c < row.size();) {
            const Kind k = line[c]->kind;
            const bool isFloor = line[c]->floor;
            if (k != Kind::Wall && !isFloor) {
                ++c;
                continue;
            }
            // A wall run takes only walls; a floor run takes any cell with a floor, objects
            // included. `end` is one past the last cell of the run, and the outer loop continues
            // from there.
            size_t end = c + 1;
            while (end < row.size() &&
                   (k == Kind::Wall ? line[end]->kind == Kind::Wall : line[end]->floor))
                ++end;
            const float len = static_cast<float>(end - c);
            // The middle of the run lies (len - 1) / 2 cells after its first. For "###" starting
            // at column index 2 with a cell of 2, that is column 3, so x = 6 with a width of 6,
            // covering 3 to 9.
            glm::vec3 centre = cellCentre(r, static_cast<float>(c) + (len - 1) * 0.5f);
            // Row and column of the run's first cell, counted from 1 as in the messages: a wall
            // starting at row index 0, column index 2 is "Wall_1_3". No two runs start in the same
            // cell, so names do not clash within a layout.
            const std::string at = std::to_string(r + 1) + "_" + std::to_string(c + 1);
            if (k == Kind::Wall) {
                // Raised by half its height so that the wall stands on y = 0.
                centre.y = wallHeight * 0.5f;
                addBlock("Wall_" + at, centre, {len * cell, wallHeight, cell}, wallColor,
                         wallMaterial, true);
            } else {
                // The slab is 0.1 thick, so a centre at -0.05 puts its top at y = 0, level with
                // the foot of the walls.
                centre.y = -0.05f;
                addBlock("Floor_" + at, centre, {len * cell, 0.1f, cell}, floorColor, floorMaterial,
                         true);
            }
            c = end;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            if (line[c]->kind != Kind::Object) continue;
            const json& entry = *line[c]->object;
            // Each legend object is copied once; its cells set their own name and place on it.
            json& node = placed[line[c]];
            // A null value means this legend cell has not been used before. "floor" is taken out
            // because it is meant for the layout, and ApplyBody has no such key of its own.
            if (node.is_null()) {
                node = entry;
                node.erase("floor");
            }
            // The first of these that gives a name is used: the legend entry, the prefab file, the
            // prefab's file name without its extension, and "Cell". With row and column added, an
            // unnamed "prefabs/torch.json" at row 2, column 5 becomes "torch_2_5".
            std::string base;
            if (auto n = entry.find("name"); n != entry.end()) base = n->get<std::string>();
            if (base.empty())
                if (auto p = entry.find("prefab"); p != entry.end() && p->is_string()) {
                    // Not reported here: BuildObject asks for the same prefab below and reports
                    // the failure with the object's path.
                    std::string error;
                    // A prefab's name of the wrong type is reported when the cell is built.
                    if (const PrefabFile* loaded = loader.Prefab(p->get<std::string>(), error))
                        if (auto n = loaded->doc.find("name");
                            n != loaded->doc.end() && n->is_string())
                            base = n->get<std::string>();
                    if (base.empty()) base = fs::path(p->get<std::string>()).stem().string();
                }
            if (base.empty()) base = "Cell";
            node["name"] = base + "_" + std::to_string(r + 1) + "_" + std::to_string(c + 1);
            // The legend's "position" is an offset from the centre of the cell. Their sum goes
            // into the node and so takes the place of any position in the prefab itself.
            const glm::vec3 pos = cellCentre(r, static_cast<float>(c)) + line[c]->offset;
            node["position"] = {pos.x, pos.y, pos.z};
            BuildObject(node, &obj, file, nullptr);
        }
    }
    // One slab over the whole grid, resting on the walls; it has no collider, so nothing
    // walks on it and the navigation mesh ignores it.
    if (ceiling && nRows > 0) {
        size_t columns = 0;
        for (auto& r : *rows) columns = std::max(columns, r.get<std::string>().size());
        const glm::vec3 size(static_cast<float>(columns) * cell, 0.1f,
                             static_cast<float>(nRows) * cell);
        // Only x is taken from this call; z and y are set below. For 3 rows of 5 with a cell of 2
        // the centre is x = 4, z = 2 and the size 10 by 6, so the slab covers x from -1 to 9 and z
        // from -1 to 5.
        glm::vec3 centre = cellCentre(nRows - 1, (static_cast<float>(columns) - 1) * 0.5f);
        centre.z = (static_cast<float>(nRows) - 1) * cell * 0.5f;
        // Half of the slab's 0.1 above the walls, so that its underside lies exactly at
        // wallHeight.
        centre.y = wallHeight + 0.05f;
        addBlock("Ceiling", centre, size, ceilingColor, ceilingMaterial, false);
    }
}

// --- the loader --------------------------------------------------------------------

SceneLoader::SceneLoader(fs::path contentRoot) : root_(std::move(contentRoot)) {}
// Defined here, where PrefabFile is a complete type, as the unique_ptrs in the cache need that to
// delete their files.
SceneLoader::~SceneLoader() = default;

// Returns the parsed prefab, reading it on first use, or null with `error` set. The pointer stays
// good as long as the loader lives. A failure is not remembered, so asking again reads the file
// again.
const SceneLoader::PrefabFile* SceneLoader::Prefab(const std::string& path, std::string& error) {
    // Only a safe path that read and parsed is cached, so a hit needs no check again.
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second.get();
    if (!SafePrefabPath(path)) {
        error = "prefab \"" + path +
                "\": expected a path \"prefabs/NAME.json\" inside the content folder";
        return nullptr;
    }
    std::string text;
    if (!ReadFile(root_ / path, text)) {
        error = "prefab \"" + path + "\" not found";
        return nullptr;
    }
    auto prefab = std::make_unique<PrefabFile>();
    std::string parseError;
    if (!ParseJsonWithComments(text, prefab->doc, parseError)) {
        error = "prefab \"" + path + "\": " + parseError;
        return nullptr;
    }
    if (!prefab->doc.is_object()) {
        error = "prefab \"" + path + "\": expected one object at the top";
        return nullptr;
    }
    prefab->label = (root_ / path).generic_string();
    return prefabs_.emplace(path, std::move(prefab)).first->second.get();
}

// Uses the name as part of a path without testing it; MakeSceneSource calls Scenes::ValidName
// before it gets here.
std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& name) {
    return LoadFile(root_ / "scenes" / (name + ".json"), name);
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const fs::path& file, const std::string& sceneName) {
    std::string text;
    if (!ReadFile(file, text)) {
        problems_.push_back({file.generic_string(), "", "", "cannot read the file"});
        return nullptr;
    }
    return LoadText(text, file.generic_string(), sceneName);
}

// Null means no scene could be made at all. A scene that is returned may still have problems, so
// callers have to look at problems() as well. The list is added to, not cleared, from one load to
// the next.
std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& label,
                                             const std::string& sceneName) {
    json doc;
    std::string error;
    if (!ParseJsonWithComments(text, doc, error)) {
        problems_.push_back({label, "", "", error});
        return nullptr;
    }
    if (!doc.is_object()) {
        problems_.push_back({label, "", "", "expected an object with \"objects\" at the top"});
        return nullptr;
    }
    // Declared outside the try block because the handlers read the site from it. It keeps the
    // address of `label`, which outlives it as the caller's argument.
    Build b(*this, sceneName);
    try {
        BuildDocument(b, doc, label);
        return Finish(b);
    } catch (const json::exception& e) {
        Unexpected(b, label, e);
        return nullptr;
    } catch (const Build::TooManyObjects&) {
        TooManyObjects(label);
        return nullptr;
    }
}

// Relies on the exception having passed over ClearSite, which leaves the site of the failing field
// in place. With no site set, the file falls back to `label`.
void SceneLoader::Unexpected(Build& b, const std::string& label, const std::exception& e) {
    // A value of a type its reader did not check for: one problem, at the field being read
    // when there is one, instead of taking the game or the checker down.
    problems_.push_back({b.file_->empty() ? label : *b.file_, b.self_ ? b.self_->path() : "",
                         b.field_, "unexpected value: " + JsonExceptionText(e)});
}

// Goes through the top-level keys and empties `doc` as it builds, which is why it takes the
// document by a non-const reference. A wrong key, format or setting is reported and the rest is
// still processed.
void SceneLoader::BuildDocument(Build& b, json& doc, const std::string& label) {
    for (auto& [key, value] : doc.items()) {
        if (key == "format") {
            if (value != 1)
                b.Problem(label, "", "format",
                          "unknown format " + detail::Describe(value) + "; 1 is known");
        } else if (key == "settings") {
            if (!value.is_object()) {
                b.Problem(label, "", "settings",
                          "expected an object, found " + detail::Describe(value));
                continue;
            }
            SceneSettings& s = b.scene->Extension<SceneSettings>();
            for (auto& [k, v] : value.items()) {
                // Each branch makes the type test first, so that `get` cannot throw, and the comma
                // expression then assigns and yields true. A value that fails its type or range
                // leaves `ok` false and is reported once below.
                bool ok = true;
                if (k == "ambient")
                    ok = detail::JsonToColor(v, s.ambient);
                else if (k == "fogColor")
                    ok = detail::JsonToColor(v, s.fogColor);
                else if (k == "background")
                    ok = detail::JsonToColor(v, s.background);
                else if (k == "fogDensity")
                    ok = detail::JsonToFloat(v, s.fogDensity) && s.fogDensity >= 0;
                else if (k == "music")
                    ok = v.is_string() && (s.music = v.get<std::string>(), true);
                else if (k == "navCellSize")
                    ok = detail::JsonToFloat(v, s.navCellSize) && s.navCellSize >= 0.05f &&
                         s.navCellSize <= 2.0f;
                else if (k == "navFromAgents")
                    ok = v.is_boolean() && (s.navFromAgents = v.get<bool>(), true);
                else {
                    b.Problem(label, "", "settings." + k, "unknown setting \"" + k + "\"");
                    continue;
                }
                if (!ok)
                    b.Problem(label, "", "settings." + k, "wrong value " + detail::Describe(v));
            }
        } else if (key == "objects") {
            if (!value.is_array()) {
                b.Problem(label, "", "objects",
                          "expected an array of objects, found " + detail::Describe(value));
                continue;
            }
            // Each object's part of the document is freed as soon as it is built, while it is
            // still in the cache, and its memory serves the objects after it.
            for (json& node : value) {
                b.BuildObject(node, nullptr, label, nullptr);
                // Queued references run after this, so a field's load function has to copy what it
                // will need from the value and must not keep a reference into it.
                node = nullptr;
            }
        } else {
            b.Problem(label, "", key, "unknown key \"" + key + "\"");
        }
    }
}

// Checks a prefab by itself by building a one-key instance of it, so path, cycle and depth rules
// are the same as in a scene. If that fails, the problem is recorded and the scene returned is
// empty rather than null.
std::unique_ptr<Scene> SceneLoader::LoadPrefab(const std::string& prefabPath) {
    Build b(*this, fs::path(prefabPath).stem().string());
    const std::string label = (root_ / prefabPath).generic_string();
    try {
        if (Object* o = b.BuildObject(json{{"prefab", prefabPath}}, nullptr, label, nullptr))
            b.piece = o->path();
        return Finish(b);
    } catch (const json::exception& e) {
        Unexpected(b, label, e);
        return nullptr;
    } catch (const Build::TooManyObjects&) {
        TooManyObjects(label);
        return nullptr;
    }
}

void SceneLoader::TooManyObjects(const std::string& label) {
    problems_.push_back({label, "", "",
                         "the scene makes more than " + std::to_string(kMaxObjects) +
                             " objects (with its layouts and prefabs); it was not "
                             "built further"});
}

// The second phase of a build, called once after the whole tree is made. It first resolves what
// was queued, then checks required references, which would all look empty if the order were
// reversed. It hands over the scene, so the build is of no use afterwards.
std::unique_ptr<Scene> SceneLoader::Finish(Build& b) {
    // References bind only now that every object exists; a resolve may defer more.
    for (size_t i = 0; i < b.deferred.size(); ++i) {
        // Moved out before it is called, since the call may append to the queue. For the same
        // reason the loop goes by index and reads the size each time: adding to a deque
        // invalidates its iterators.
        auto d = std::move(b.deferred[i]);
        b.At(d.self, *d.file, d.field);
        if (d.bind)
            d.bind(b.Resolve(d.path), d.path, b);
        else
            d.resolve();
    }
    b.ClearSite();
    for (auto& c : b.created) {
        for (auto& f : c.info->fields) {
            // Done for each field that has the hook, required or not, and so it comes before the
            // test that skips the others.
            if (f.bindSite) f.bindSite(*c.component, KeepName(f.name));
            // A prefab on its own leaves its required references to the scenes that place it.
            if (!f.required || !f.targets || !b.piece.empty()) continue;
            // A field's own `unbound` hook decides if it has one. Otherwise the field counts as
            // empty when it has no targets or when even one is null: a list of three with one null
            // is unbound.
            auto unbound = [&] {
                if (f.unbound) return f.unbound(*c.component);
                const auto targets = f.targets(*c.component);
                return targets.empty() ||
                       std::any_of(targets.begin(), targets.end(), [](Object* o) { return !o; });
            };
            if (unbound()) {
                b.Problem(*c.file, c.component->object().path(), c.info->name + "." + f.name,
                          "required reference left empty");
                // Marks the problem that the call above has just appended. MakeSceneSource leaves
                // problems marked this way out of its count.
                b.loader.problems_.back().checkOnly = true;
            }
        }
    }
    // The explicit move is required: `scene` is a member, not a local variable, and a unique_ptr
    // cannot be copied.
    return std::move(b.scene);
}

// --- the App's source ----------------------------------------------------------------

SceneSource MakeSceneSource() {
    // Makes a new loader on each call, so prefabs are read afresh and problems of an earlier scene
    // do not count against this one.
    return [](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
        if (!Scenes::ValidName(name)) {
            error = "invalid scene name";
            return nullptr;
        }
        SceneLoader loader(ContentRoot());
        const fs::path file = ContentRoot() / "scenes" / (name + ".json");
        // Tested separately so that a missing scene gets a message of its own instead of being
        // counted as a loading problem.
        if (!fs::exists(file)) {
            error = "no scene file " + file.generic_string();
            return nullptr;
        }
        auto scene = loader.LoadScene(name);
        // What only the checker reports (an empty required reference) does not stop a scene:
        // the game runs it and names the field once if a call goes through it.
        const auto& problems = loader.problems();
        const auto fatal = std::count_if(problems.begin(), problems.end(),
                                         [](const LoadProblem& p) { return !p.checkOnly; });
        // One such problem is enough to refuse the scene, even though it was built. The log gets
        // each of them in full, while `error` carries only their number and the file.
        if (fatal > 0) {
            for (auto& p : problems)
                if (!p.checkOnly) Log::Error(p.Line());
            error = std::to_string(fatal) + " problem(s) in " + file.generic_string();
            return nullptr;
        }
        return scene;
    };
}

std::function<bool(const std::string&)> MakeSceneLister() {
    // Says whether a scene of that name has a file, not whether it loads. The name is tested
    // first, so an invalid one is never joined into a path.
    return [](const std::string& name) {
        return Scenes::ValidName(name) && fs::exists(ContentRoot() / "scenes" / (name + ".json"));
    };
}

}  // namespace eng
