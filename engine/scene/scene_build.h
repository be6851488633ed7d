#pragma once
// What the scene loader's parts share while they build one scene (not for other modules).
#include <deque>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

namespace eng {
namespace scenefile {

/// The object stanzas other modules registered ("collider", "body").
std::unordered_map<std::string, SceneLoader::StanzaHandler>& Stanzas();
/// The path a child called `name` of `parent` gets.
std::string ChildPath(const Object* parent, const std::string& name);
/// The message of a json exception without its "[json.exception.type_error.302] " prefix.
std::string JsonExceptionText(const std::exception& e);

// Children by parent and name: the loader's one index of the objects it builds. Open
// addressing over a flat array, since a big level looks up every object at least twice and a
// node-based map pays a cache miss per node on top of the one for the object itself.
class ChildIndex {
public:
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
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Place({Hash(child->parent(), child->name()), child});
        ++used_;
    }

private:
    struct Slot {
        size_t hash = 0;
        Object* child = nullptr;
    };
    static size_t Hash(const Object* parent, std::string_view name) {
        size_t h = std::hash<std::string_view>()(name) ^
                   (reinterpret_cast<uintptr_t>(parent) * 0x9e3779b97f4a7c15ull);
        return h ^ (h >> 29);
    }
    void Place(Slot slot) {
        const size_t mask = slots_.size() - 1;
        size_t i = slot.hash & mask;
        while (slots_[i].child) i = (i + 1) & mask;
        slots_[i] = slot;
    }
    void Grow() {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
        for (const Slot& s : old)
            if (s.child) Place(s);
    }
    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t used_ = 0;
};

}  // namespace scenefile

struct SceneLoader::PrefabFile {
    json doc;
    std::string label;  ///< the file as problems name it
    JsonPlaces places;  ///< where its values start, when the loader keeps places
};

// --- one build ---------------------------------------------------------------------

struct SceneLoader::Build : FieldContext {
    // Thrown when the scene grows past kMaxObjects: nothing more of it is worth building.
    struct TooManyObjects {};
    // Files are named by the label the build holds for the whole of it (the scene's, or the
    // cached prefab's), so a reference or component does not copy its file's path.
    struct Deferred {
        std::function<void()> resolve;  // or, for a reference, `bind` given `path`
        Bind bind;
        std::string path;
        Object* self;
        const std::string* file;
        std::string field;
        JsonPlace place;  // the value's, noted now: the document is freed before it binds
    };
    struct Created {
        Component* component;
        const ClassInfo* info;
        const std::string* file;
        JsonPlace place;  // of its entry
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
    scenefile::ChildIndex children;
    size_t objects = 0;
    int depth = 0;  // of the object being built, in the tree
    // Set when a prefab is checked on its own: the path of its instance. References out of it
    // and references left for its instances to fill are then the instancing scene's to check.
    std::string piece;
    bool resolvedOutside = false;
    // What Error() and Defer() attach to.
    inline static const std::string kNoFile;
    Object* self_ = nullptr;
    const std::string* file_ = &kNoFile;
    std::string field_;
    JsonPlace site_;  // where the value being read starts
    // The scene document's file and places, and the object node being built (what a problem
    // without a value of its own is placed at).
    const std::string* sceneFile = nullptr;
    JsonPlaces places;
    const json* node_ = nullptr;

    Build(SceneLoader& l, std::string sceneName)
        : loader(l), scene(std::make_unique<Scene>(std::move(sceneName))) {}

    Object& self() override { return *self_; }
    void Defer(std::function<void()> resolve) override {
        deferred.push_back({std::move(resolve), {}, {}, self_, file_, field_, site_});
    }
    void DeferResolve(std::string path, Bind bind) override {
        deferred.push_back({{}, std::move(bind), std::move(path), self_, file_, field_, site_});
    }
    // Where `value` (or, without one, the object being built) starts in `file`.
    JsonPlace PlaceOf(const std::string& file, const json* value) const {
        if (!loader.keepPlaces_) return {};
        if (!value) value = node_;
        const JsonPlaces* in = sceneFile && file == *sceneFile ? &places : nullptr;
        for (auto it = loader.prefabs_.begin(); !in && it != loader.prefabs_.end(); ++it)
            if (it->second->label == file) in = &it->second->places;
        if (!in || !value) return {};
        const auto at = in->find(value);
        return at == in->end() ? JsonPlace{} : at->second;
    }
    Object* Resolve(const std::string& path) override {
        const bool absolute = !path.empty() && path.front() == '/';
        Object* o = absolute ? Walk(scene->root(), path) : self_ ? Walk(*self_, path) : nullptr;
        if (o == &scene->root()) o = nullptr;
        resolvedOutside = !o && !piece.empty() && !path.empty() && path.front() == '/' &&
                          path != piece && path.rfind(piece + "/", 0) != 0;
        return o;
    }
    // `path` from `from`, its "." and ".." taken as written ("A/../B" is "B" whether or not
    // there is an A); null when it climbs above the root or names no object.
    Object* Walk(Object& from, std::string_view path) const {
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
    void Error(const std::string& message) override {
        if (std::exchange(resolvedOutside, false)) return;
        loader.problems_.push_back(
            {*file_, self_ ? self_->path() : std::string(), field_, message});
        loader.problems_.back().place = site_;
    }

    /// A problem at `where`, a value of `file`; without one, at the object being built.
    void Problem(const std::string& file, const std::string& object, const std::string& field,
                 const std::string& message, const json* where = nullptr) {
        loader.problems_.push_back({file, object, field, message});
        loader.problems_.back().place = PlaceOf(file, where);
    }
    // A value the loader clamped or refused: reported, and the scene still runs.
    void Corrected(const std::string& file, const std::string& object, const std::string& field,
                   const std::string& message) {
        Problem(file, object, field, message);
        loader.problems_.back().corrected = true;
    }
    void OutOfRange(const std::string& message) override {
        if (std::exchange(resolvedOutside, false)) return;
        Corrected(*file_, self_ ? self_->path() : std::string(), field_, message);
        loader.problems_.back().place = site_;
    }
    // `written` named a component; if it is an old name, says what it is now, once per place.
    void OldName(const std::string& file, const Object* object, const std::string& written,
                 const std::string& field = "") {
        const std::string* now = Registry::Get().RenamedTo(written);
        if (!now) return;
        LoadProblem notice{file, object ? object->path() : std::string(), field,
                           written + " is the old name of " + *now};
        for (const LoadProblem& n : loader.notices_)
            if (n.Line() == notice.Line()) return;
        loader.notices_.push_back(std::move(notice));
    }
    void OldName(const std::string& written) override { OldName(*file_, self_, written, field_); }
    // The name a prefab's file gives its object; "" when it gives none or cannot be read (a
    // wrong one is reported when the prefab is built).
    std::string PrefabName(const std::string& path) {
        std::string error;
        const PrefabFile* loaded = loader.Prefab(path, error);
        if (!loaded) return "";
        auto n = loaded->doc.find("name");
        return n != loaded->doc.end() && n->is_string() ? n->get<std::string>() : "";
    }
    void At(Object* o, const std::string& file, std::string_view field,
            const json* value = nullptr) {
        self_ = o;
        file_ = &file;
        field_ = field;
        site_ = PlaceOf(file, value);
    }
    // The field "prefix.key", composed in place: this runs for every field a scene sets.
    void At(Object* o, const std::string& file, std::string_view prefix, std::string_view key,
            const json* value) {
        self_ = o;
        file_ = &file;
        field_.assign(prefix).append(1, '.').append(key);
        site_ = PlaceOf(file, value);
    }
    void ClearSite() {
        self_ = nullptr;
        file_ = &kNoFile;
        field_.clear();
        site_ = {};
    }

    // --- objects ---
    // False when `under` has a child called `name` already.
    bool NameIsFree(const Object& under, std::string_view name) const {
        return !children.Find(&under, name);
    }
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
    // `written`: the component's name as the file gives it, which its problems repeat.
    void LoadFields(Component& c, const ClassInfo& info, std::string_view written,
                    const json& fields, Object& obj, const std::string& file,
                    std::initializer_list<const char*> skip);
    Component* AddComponent(const std::string& type, Object& obj, const std::string& file,
                            const json* entry);
    void ApplyRect(const json& j, Object& obj, const std::string& file);
    void ApplyVisual(const json& j, Object& obj, const std::string& file);
    void ExpandLayout(const json& j, Object& obj, const std::string& file);
};

}  // namespace eng
