// The layers include only downwards: engine/ knows nothing of the game or the front ends,
// game/ and render/ know only the engine, app/ may use them all. The game's headers leave the
// reflector and JSON to the files that define `Reflect`, which keeps a rebuild small. And
// render/ does not guess the game's state behind the engine's back: it draws what the game
// publishes through the engine (eng::FigurePose), never reading an animator or naming the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// For each layer, the top folders its files must not include.
const std::map<std::string, std::vector<std::string>> kForbidden = {
    {"engine", {"game", "render", "app"}},
    {"game", {"render", "app"}},
    {"render", {"game", "app"}},
    {"app", {}},
};

// What the game's headers must not include: the reflector and the JSON library behind it
// belong in the files that define `Reflect`; a header declares it ahead (reflect_fwd.h).
const std::vector<std::string> kHeavyForGameHeaders = {"engine/scene/reflect.h",
                                                       "nlohmann/json.hpp"};

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inc";
}

// Every forbidden include under the layer folders of `root`, as "path:line: ..." with the
// path relative to `root`, sorted. tests/, build/ and the rest of `root` are not layers.
std::vector<std::string> ForbiddenIncludes(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> found;
    for (const auto& [layer, forbidden] : kForbidden) {
        const fs::path dir = root / layer;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const bool gameHeader = layer == "game" && entry.path().extension() == ".h";
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) continue;
                const std::string target = m[1];
                const auto at = file + ":" + std::to_string(n) + ": includes " + target;
                const std::string top = target.substr(0, target.find('/'));
                if (gameHeader &&
                    std::count(kHeavyForGameHeaders.begin(), kHeavyForGameHeaders.end(), target))
                    found.push_back(at + " (a game header declares its reflection ahead)");
                else if (top != target && std::count(forbidden.begin(), forbidden.end(), top))
                    found.push_back(at + " (" + layer + "/ must not include " + top + "/)");
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every file under `dir` (relative to `root`) whose name ends in one of `exts`, with its text.
std::map<std::string, std::string> FilesUnder(const fs::path& root, const std::string& dir,
                                              const std::vector<std::string>& exts) {
    std::map<std::string, std::string> out;
    if (!fs::is_directory(root / dir)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
        if (!entry.is_regular_file() ||
            !std::count(exts.begin(), exts.end(), entry.path().extension().string()))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        out[fs::relative(entry.path(), root).generic_string()] = text.str();
    }
    return out;
}

// What the renderer must not know of the game: the names of the game's components (each class
// under game/ declared `: public eng::Component`) and of the animator parameters its scenes
// declare (the keys of every "parameters" object under content/). A component named like a
// scene (content/scenes/NAME.json) leaves the name free: the front end may open that scene.
std::set<std::string> GameWords(const fs::path& root) {
    static const std::regex kComponent(
        R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+eng::Component)");
    static const std::regex kParameters(R"re("parameters"\s*:\s*\{([^}]*)\})re");
    static const std::regex kKey(R"re("(\w+)"\s*:)re");
    std::set<std::string> words;
    for (const auto& [file, text] : FilesUnder(root, "game", {".h"}))
        for (std::sregex_iterator m(text.begin(), text.end(), kComponent), end; m != end; ++m)
            words.insert((*m)[1]);
    for (const auto& [file, text] : FilesUnder(root, "content", {".json"}))
        for (std::sregex_iterator p(text.begin(), text.end(), kParameters), end; p != end; ++p) {
            const std::string keys = (*p)[1];
            for (std::sregex_iterator k(keys.begin(), keys.end(), kKey); k != end; ++k)
                words.insert((*k)[1]);
        }
    for (const auto& [file, text] : FilesUnder(root, "content/scenes", {".json"}))
        words.erase(fs::path(file).stem().string());
    return words;
}

// Where render/ reaches for what only the game knows, as "path:line: ...", sorted: an include
// of the animator or a mention of eng::Animator (a figure's pose is eng::FigurePose), or a
// string literal, outside comments, that is one of GameWords().
std::vector<std::string> GameKnowledgeInRender(const fs::path& root) {
    static const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
    static const std::regex kAnimator(R"(eng::Animator\b|engine/anim/animator\.h)");
    const std::set<std::string> words = GameWords(root);
    std::vector<std::string> found;
    for (const auto& [file, text] : FilesUnder(root, "render", {".h", ".hpp", ".cpp", ".inc"})) {
        std::istringstream in(text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const size_t start = line.find_first_not_of(" \t");
            if (start != std::string::npos && line.compare(start, 2, "//") == 0) continue;
            const std::string at = file + ":" + std::to_string(n) + ": ";
            if (std::regex_search(line, kAnimator))
                found.push_back(at + "reads the animator (the game publishes an eng::FigurePose)");
            for (std::sregex_iterator m(line.begin(), line.end(), kLiteral), end; m != end; ++m)
                if (words.count((*m)[1]))
                    found.push_back(at + "names the game's \"" + (*m)[1].str() + "\"");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

TEST(Layers, NoLayerIncludesALayerAboveIt) {
    const auto found = ForbiddenIncludes(KARANLIK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Lines(found);
}

// A small tree with one planted include per rule, beside includes that are allowed (and
// look-alikes that are not includes at all).
TEST(Layers, TheScanCatchesEveryPlantedInclude) {
    const auto found = ForbiddenIncludes(fs::path(KARANLIK_SOURCE_DIR) / "tests/fixtures/layers");
    EXPECT_EQ(found, (std::vector<std::string>{
                         "engine/core/thing.h:5: includes game/player/hero.h (engine/ must not "
                         "include game/)",
                         "engine/core/thing.h:7: includes render/window.h (engine/ must not "
                         "include render/)",
                         "engine/core/thing.h:8: includes app/runner.h (engine/ must not include "
                         "app/)",
                         "game/player/heavy.h:3: includes engine/scene/reflect.h (a game header "
                         "declares its reflection ahead)",
                         "game/player/heavy.h:4: includes nlohmann/json.hpp (a game header "
                         "declares its reflection ahead)",
                         "game/player/hero.h:4: includes render/window.h (game/ must not include "
                         "render/)",
                         "game/player/hero.h:5: includes app/runner.h (game/ must not include "
                         "app/)",
                         "render/window.h:4: includes game/player/hero.h (render/ must not "
                         "include game/)",
                         "render/window.h:5: includes app/runner.h (render/ must not include "
                         "app/)",
                     }))
        << Lines(found);
}

TEST(Layers, TheRendererDrawsWhatTheGamePublishesWithoutNamingTheGame) {
    const auto found = GameKnowledgeInRender(KARANLIK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Lines(found);
    // The rule reads real words: the creature's component and its animator's parameters.
    const std::set<std::string> words = GameWords(KARANLIK_SOURCE_DIR);
    for (const char* w : {"takipsl3", "IsWalking", "IsRunning", "IsScream"})
        EXPECT_TRUE(words.count(w)) << w;
}

// Planted in the small tree: a render file that reads an animator and names a game component
// and an animator parameter, beside a comment and an unrelated literal that pass.
TEST(Layers, TheRendererScanCatchesEveryPlantedGameWord) {
    const auto found =
        GameKnowledgeInRender(fs::path(KARANLIK_SOURCE_DIR) / "tests/fixtures/layers");
    EXPECT_EQ(found, (std::vector<std::string>{
                         "render/pose.inc:2: reads the animator (the game publishes an "
                         "eng::FigurePose)",
                         "render/pose.inc:5: names the game's \"IsSneaking\"",
                         "render/pose.inc:6: names the game's \"hero\"",
                         "render/pose.inc:7: reads the animator (the game publishes an "
                         "eng::FigurePose)",
                     }))
        << Lines(found);
}

}  // namespace
