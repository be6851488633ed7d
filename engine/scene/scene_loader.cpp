#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/visual.h"
#include "engine/ui/rect.h"

namespace eng {
namespace fs = std::filesystem;
using scenefile::JsonExceptionText;
using scenefile::Stanzas;

namespace {

// The largest scene or prefab file read: the biggest level is under a megabyte.
constexpr uintmax_t kMaxSceneFileBytes = 64u << 20;

// A scene or prefab file, read only when it is a regular file (a FIFO or a device in its place
// would otherwise hang the game on open).
bool ReadFile(const fs::path& file, std::string& out) {
    std::string error;
    return SafeFile::ReadAll(file, out, error, kMaxSceneFileBytes);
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

}  // namespace

namespace scenefile {

// Held in a function-local static, so the map exists on first use and other modules may register
// handlers from their own static initialisers. Entries of an unordered_map keep their addresses
// when it grows, which lets ApplyBody hold pointers to handlers while it works.
std::unordered_map<std::string, SceneLoader::StanzaHandler>& Stanzas() {
    static std::unordered_map<std::string, SceneLoader::StanzaHandler> stanzas;
    return stanzas;
}

// The path of a child that may not exist yet, for messages about objects that were refused. The
// root adds nothing: "Door" under the root gives "/Door", and under "/Room" gives "/Room/Door".
std::string ChildPath(const Object* parent, const std::string& name) {
    return (parent && parent->parent() ? parent->path() : std::string()) + "/" + name;
}

}  // namespace scenefile

namespace {
// "not valid JSON: line 3, column 5: …" gives its place; other messages none.
JsonPlace SyntaxErrorPlace(const std::string& error) {
    int line = 0, column = 0;
    const auto at = error.find("line ");
    if (at == std::string::npos ||
        std::sscanf(error.c_str() + at, "line %d, column %d", &line, &column) != 2)
        return {};
    return {line, column};
}

// Drops the places of `value` and everything in it, before it is freed.
void Forget(const json& value, JsonPlaces& places) {
    places.erase(&value);
    if (value.is_structured())
        for (const json& part : value) Forget(part, places);
}
}  // namespace

std::string LoadProblem::PlacedLine() const {
    if (place.line <= 0) return Line();
    std::string out =
        file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ":";
    if (!object.empty()) out += " " + object + ":";
    if (!field.empty()) out += " " + field + ":";
    return out + " " + message;
}

// Joins the parts with ": " and leaves out the empty object or field, so a problem with the file
// as a whole reads "FILE: MESSAGE" and one in a field "FILE: OBJECT: FIELD: MESSAGE".
std::string LoadProblem::Line() const {
    std::string out = file;
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    return out + ": " + message;
}

void SceneLoader::RegisterStanza(const std::string& key, StanzaHandler handler) {
    Stanzas()[key] = std::move(handler);
}
bool SceneLoader::HasStanza(const std::string& key) { return Stanzas().count(key) > 0; }
std::vector<std::string> SceneLoader::StanzaKeys() {
    std::vector<std::string> keys;
    for (auto& [key, handler] : Stanzas()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// --- the loader --------------------------------------------------------------------

SceneLoader::SceneLoader(fs::path contentRoot) : root_(std::move(contentRoot)) {}
// Defined here, where PrefabFile is a complete type, as the unique_ptrs in the cache need that to
// delete their files.
SceneLoader::~SceneLoader() = default;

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
    if (keepPlaces_) PlaceJson(text, prefab->doc, prefab->places);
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

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& label,
                                             const std::string& sceneName) {
    json doc;
    std::string error;
    if (!ParseJsonWithComments(text, doc, error)) {
        problems_.push_back({label, "", "", error});
        problems_.back().place = SyntaxErrorPlace(error);
        return nullptr;
    }
    if (!doc.is_object()) {
        problems_.push_back({label, "", "", "expected an object with \"objects\" at the top"});
        problems_.back().place = {1, 1};
        return nullptr;
    }
    Build b(*this, sceneName);
    b.sceneFile = &label;
    if (keepPlaces_) PlaceJson(text, doc, b.places);
    return Guarded(b, label, [&] { BuildDocument(b, doc, label); });
}

void SceneLoader::Unexpected(Build& b, const std::string& label, const std::exception& e) {
    // A value of a type its reader did not check for: one problem, at the field being read
    // when there is one, instead of taking the game or the checker down.
    problems_.push_back({b.file_->empty() ? label : *b.file_, b.self_ ? b.self_->path() : "",
                         b.field_, "unexpected value: " + JsonExceptionText(e)});
    problems_.back().place = b.site_;
}

void SceneLoader::BuildDocument(Build& b, json& doc, const std::string& label) {
    for (auto& [key, value] : doc.items()) {
        if (key == "format") {
            if (value != 1)
                b.Problem(label, "", "format",
                          "unknown format " + detail::Describe(value) + "; 1 is known", &value);
        } else if (key == "settings") {
            if (!value.is_object()) {
                b.Problem(label, "", "settings",
                          "expected an object, found " + detail::Describe(value), &value);
                continue;
            }
            SceneSettings& s = b.scene->Extension<SceneSettings>();
            for (auto& [k, v] : value.items()) {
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
                    b.Problem(label, "", "settings." + k, "unknown setting \"" + k + "\"", &v);
                    continue;
                }
                if (!ok)
                    b.Problem(label, "", "settings." + k, "wrong value " + detail::Describe(v), &v);
            }
        } else if (key == "objects") {
            if (!value.is_array()) {
                b.Problem(label, "", "objects",
                          "expected an array of objects, found " + detail::Describe(value), &value);
                continue;
            }
            // Each object's part of the document is freed as soon as it is built, while it is
            // still in the cache, and its memory serves the objects after it.
            for (json& node : value) {
                b.BuildObject(node, nullptr, label, nullptr);
                if (keepPlaces_) Forget(node, b.places);  // its memory serves other values now
                node = nullptr;
            }
        } else {
            b.Problem(label, "", key, "unknown key \"" + key + "\"", &value);
        }
    }
}

std::unique_ptr<Scene> SceneLoader::LoadPrefab(const std::string& prefabPath) {
    Build b(*this, fs::path(prefabPath).stem().string());
    const std::string label = (root_ / prefabPath).generic_string();
    return Guarded(b, label, [&] {
        if (Object* o = b.BuildObject(json{{"prefab", prefabPath}}, nullptr, label, nullptr))
            b.piece = o->path();
    });
}

void SceneLoader::TooManyObjects(const std::string& label) {
    problems_.push_back({label, "", "",
                         "the scene makes more than " + std::to_string(kMaxObjects) +
                             " objects (with its layouts and prefabs); it was not "
                             "built further"});
}

std::unique_ptr<Scene> SceneLoader::Guarded(Build& b, const std::string& label,
                                            const std::function<void()>& build) {
    try {
        build();
        return Finish(b);
    } catch (const json::exception& e) {
        Unexpected(b, label, e);
        return nullptr;
    } catch (const Build::TooManyObjects&) {
        TooManyObjects(label);
        return nullptr;
    }
}

std::unique_ptr<Scene> SceneLoader::Finish(Build& b) {
    // References bind only now that every object exists; a resolve may defer more.
    for (size_t i = 0; i < b.deferred.size(); ++i) {
        auto d = std::move(b.deferred[i]);
        b.At(d.self, *d.file, d.field);
        b.site_ = d.place;
        if (d.bind)
            d.bind(b.Resolve(d.path), d.path, b);
        else
            d.resolve();
    }
    b.ClearSite();
    for (auto& c : b.created) {
        for (auto& f : c.info->fields) {
            if (f.bindSite) f.bindSite(*c.component, KeepName(f.name));
            // A prefab on its own leaves its required references to the scenes that place it.
            if (!f.required || !f.targets || !b.piece.empty()) continue;
            auto unbound = [&] {
                if (f.unbound) return f.unbound(*c.component);
                const auto targets = f.targets(*c.component);
                return targets.empty() ||
                       std::any_of(targets.begin(), targets.end(), [](Object* o) { return !o; });
            };
            if (unbound()) {
                b.Problem(*c.file, c.component->object().path(), c.info->name + "." + f.name,
                          "required reference left empty");
                b.loader.problems_.back().checkOnly = true;
                b.loader.problems_.back().place = c.place;
            }
        }
    }
    return std::move(b.scene);
}

// --- the App's source ----------------------------------------------------------------

SceneSource MakeSceneSource() {
    return [](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
        if (!Scenes::ValidName(name)) {
            error = "invalid scene name";
            return nullptr;
        }
        SceneLoader loader(ContentRoot());
        const fs::path file = ContentRoot() / "scenes" / (name + ".json");
        if (!fs::exists(file)) {
            error = "no scene file " + file.generic_string();
            return nullptr;
        }
        auto scene = loader.LoadScene(name);
        // What only the checker reports (an empty required reference) does not stop a scene:
        // the game runs it and names the field once if a call goes through it. A value the
        // loader clamped or refused is logged, and the scene runs with the corrected value.
        const auto& problems = loader.problems();
        const auto fatal =
            std::count_if(problems.begin(), problems.end(),
                          [](const LoadProblem& p) { return !p.checkOnly && !p.corrected; });
        for (auto& p : problems)
            if (p.corrected) Log::Warning(p.Line());
        if (fatal > 0) {
            for (auto& p : problems)
                if (!p.checkOnly && !p.corrected) Log::Error(p.Line());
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