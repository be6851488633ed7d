#pragma once
// Scene files: content/scenes/<name>.json, prefabs in content/prefabs/*.json; comments allowed.
//
//   {
//     "format": 1,
//     "settings": {"ambient": "#101018", "fogColor": "#000000", "fogDensity": 0.08, "music":
//     "wind"}, "objects": [
//       {"name": "Door", "tag": "kapi", "position": [0, 0, 4], "rotation": [0, 90, 0],
//        "visual": {"type": "box", "color": "#5a3a20", "size": [1, 2, 0.1]},
//        "collider": {"type": "box", "size": [1, 2, 0.1]},
//        "components": [{"type": "kapi2", "levo": "door_creak"},
//                       {"type": "Animation", "clips": [{"name": "k2", "duration": 1,
//                                                        "rotation": [[0, 0, 0, 0], [1, 0, 90,
//                                                        0]]}]}]},
//       {"name": "Key1", "prefab": "prefabs/key.json", "position": [2, 0, 3]},
//       {"name": "Maze", "layout": {"cell": 2, "wallHeight": 3,
//                                   "legend": {"K": {"prefab": "prefabs/key.json"}},
//                                   "rows": ["#####", "#.K.#", "#####"]}},
//       {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
//         {"name": "Play", "rect": {"anchor": [0.5, 0.5], "size": [200, 60]},
//          "components": [{"type": "Image"},
//                         {"type": "Button", "onClick": ["/Menu:menu.level1"]}]}]}
//     ]
//   }
//
// An object's keys: name, tag, active, position, rotation (Euler degrees), scale, children,
// components, visual, rect, prefab, layout, and the stanzas other modules register
// ("collider", "body"). A component entry is {"type": NAME, FIELD: VALUE…}; its fields may
// also sit in a "fields" object, and "enabled": false disables it. References are object
// paths, absolute ("/Canvas/HUD/Keys") or relative to the object ("Leaf", "../Door"),
// bound after the whole scene is built; the field's type decides what a path binds.
//
// "prefab" builds the prefab's object, then applies the instance's keys over it: its
// transform, tag, active flag and stanzas ("collider", "body") replace the prefab's; a
// component entry whose type the prefab object already has sets fields on it, any other is
// added; a child whose name the prefab already has is overridden the same way, any other
// is added.
//
// "layout" draws a grid: each character of "rows" is one cell of "cell" metres; rows run
// from the far side (+Z) to the near side, columns along +X from the object's origin.
// Built in: '#' wall ("wallHeight" metres), '.' floor, ' ' nothing. The legend adds
// characters: "wall", "floor", "empty", or an object (usually {"prefab": …}) placed at the
// cell's centre on a floor ("floor": false leaves the floor out).
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/platform/content_root.h"

namespace eng {

/// Where a value starts in its file, 1-based; line 0 when not known.
struct JsonPlace {
    int line = 0;
    int column = 0;
};
/// Where each value of a parsed document starts, by the value's address.
using JsonPlaces = std::unordered_map<const nlohmann::json*, JsonPlace>;

/// One problem found while building a scene: where, which field, what.
struct LoadProblem {
    std::string file;    ///< as given to the loader ("content/scenes/menu.json")
    std::string object;  ///< object path ("/Canvas/HUD/Keys"); empty for file-level problems
    std::string field;   ///< "keys.anahtarlar", "collider", "layout"; may be empty
    std::string message;
    /// Found for `karanlik check` only: the scene still loads and runs (a required reference
    /// left empty logs once when it is used).
    bool checkOnly = false;
    /// A value outside its field's range, clamped or refused: the scene still loads and runs
    /// (the log has the problem as a warning), and `karanlik check` reports it.
    bool corrected = false;
    /// Where in the file the offending value (or its object) starts, when the loader kept
    /// places (SceneLoader::KeepPlaces).
    JsonPlace place = {};
    /// "file: /Object/Path: Type.field: message", leaving out empty parts.
    std::string Line() const;
    /// "file:line:column: /Object/Path: Type.field: message", as compilers and editors read
    /// them; Line() when the place is not known.
    std::string PlacedLine() const;
};

struct ClassInfo;
struct FieldInfo;

/// A component field's value where a file wrote it, as the loader reads it.
struct FieldSite {
    const std::string& file;  ///< the scene or prefab file that wrote the value
    const Object& object;
    const ClassInfo& type;
    const FieldInfo& field;
    const nlohmann::json& value;
};

/// Builds scenes from scene files. One loader caches the prefabs it reads.
///
/// Content that asks for more than these limits is refused with a problem before it takes
/// the machine's memory, time or stack (content/README.md gives them to designers):
class SceneLoader {
public:
    /// Arrays and objects inside each other in one file.
    static constexpr int kMaxJsonDepth = 256;
    /// Objects inside each other, prefabs included.
    static constexpr int kMaxObjectDepth = 128;
    /// Prefabs placed inside prefabs.
    static constexpr int kMaxPrefabDepth = 32;
    /// Objects in one scene, however made (layouts, prefabs).
    static constexpr size_t kMaxObjects = 100000;
    /// Cells of one layout: its rows times its longest row.
    static constexpr size_t kMaxLayoutCells = 250000;

    /// Parses an object stanza ("collider", "body") onto the object. False with `error` set
    /// on bad content.
    using StanzaHandler = std::function<bool(Object&, const nlohmann::json&, std::string& error)>;
    /// Lets another module own an object key. Registering a key twice replaces the handler.
    static void RegisterStanza(const std::string& key, StanzaHandler handler);
    static bool HasStanza(const std::string& key);
    /// The stanza keys registered, sorted (for the scene-file schema).
    static std::vector<std::string> StanzaKeys();

    /// `contentRoot` holds scenes/ and prefabs/.
    explicit SceneLoader(std::filesystem::path contentRoot);
    ~SceneLoader();

    /// content/scenes/<name>.json. The scene comes back even when problems were found (the
    /// checker reports them all); callers drop it unless problems() is empty. Null when the
    /// file cannot be read or parsed, or a value of an unexpected type stopped the build
    /// (one problem at the field being read).
    std::unique_ptr<Scene> LoadScene(const std::string& name);
    /// A scene file by path (relative to the working directory or absolute).
    std::unique_ptr<Scene> LoadFile(const std::filesystem::path& file,
                                    const std::string& sceneName);
    /// A scene from text; `fileLabel` names it in problems.
    std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& fileLabel,
                                    const std::string& sceneName);
    /// A scene holding one instance of the prefab ("prefabs/key.json"), for checking it. It is
    /// checked as a piece: absolute references out of it and required references it leaves
    /// empty are not its problems but those of each scene that places it.
    std::unique_ptr<Scene> LoadPrefab(const std::string& prefabPath);

    /// Shows `watcher` every component field this loader reads, before it is loaded (for tools
    /// that look at values as written, such as the checker's clip names).
    void WatchFields(std::function<void(const FieldSite&)> watcher) {
        fieldWatcher_ = std::move(watcher);
    }

    /// Notes where every value of the files read from now on starts, so each problem names
    /// its line and column (for the checker; a game's load does without).
    void KeepPlaces() { keepPlaces_ = true; }

    const std::vector<LoadProblem>& problems() const { return problems_; }
    /// Uses of a component's old name ("AyakSesleri is the old name of Footsteps"), each
    /// once: the scene loads the same with either, so they are no problems.
    const std::vector<LoadProblem>& notices() const { return notices_; }
    void ClearProblems() { problems_.clear(); }
    const std::filesystem::path& contentRoot() const { return root_; }

    /// One scene being built; its parts (objects, layouts, references) live in files of their
    /// own (engine/scene/scene_build.h), not for other modules.
    struct Build;

private:
    /// Builds the scene `doc` describes, emptying its objects as it goes.
    void BuildDocument(Build& b, nlohmann::json& doc, const std::string& label);
    std::unique_ptr<Scene> Finish(Build& b);
    /// Runs `build`, then finishes the scene; a malformed document or one that makes too many
    /// objects is reported under `label` and gives no scene.
    std::unique_ptr<Scene> Guarded(Build& b, const std::string& label,
                                   const std::function<void()>& build);
    void Unexpected(Build& b, const std::string& label, const std::exception& e);
    void TooManyObjects(const std::string& label);
    struct PrefabFile;
    const PrefabFile* Prefab(const std::string& path, std::string& error);

    std::filesystem::path root_;
    std::vector<LoadProblem> problems_;
    std::vector<LoadProblem> notices_;
    std::function<void(const FieldSite&)> fieldWatcher_;
    bool keepPlaces_ = false;
    std::unordered_map<std::string, std::unique_ptr<PrefabFile>> prefabs_;
};

/// Parses JSON with comments; false with a readable `error` ("line 3, column 5: …"). Nesting
/// deeper than SceneLoader::kMaxJsonDepth is an error too.
bool ParseJsonWithComments(const std::string& text, nlohmann::json& out, std::string& error);
/// Notes in `out` where each value of `parsed`, parsed from `text`, starts. `parsed` must stay
/// where it is while the places are used.
void PlaceJson(const std::string& text, const nlohmann::json& parsed, JsonPlaces& out);

/// The App's scene source: loads content/scenes/<name>.json from ContentRoot(). A broken
/// file logs each problem as an error and yields no scene.
SceneSource MakeSceneSource();
/// Whether content/scenes/<name>.json exists under ContentRoot().
std::function<bool(const std::string&)> MakeSceneLister();

}  // namespace eng
