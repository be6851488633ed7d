// The layers include only downwards: engine/ knows nothing of the game or the front ends,
// game/ and render/ know only the engine, app/ may use them all. The game's headers leave the
// reflector and JSON to the files that define `Reflect`, which keeps a rebuild small.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

}  // namespace
