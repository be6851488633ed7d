// The levels table against the shipped game: each row's scene runs the row's controller, exit
// door and sound bank, and the menu and the ads carry what the row names.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/content_root.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "game/game.h"
#include "game/levels/levels.h"

using namespace eng;

namespace {

// Every component type the scene file names, at any depth.
std::set<std::string> SceneComponentTypes(const std::string& scene) {
    std::ifstream in(ContentRoot() / "scenes" / (scene + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a parse error the walk still runs over whatever doc holds.
    EXPECT_TRUE(ParseJsonWithComments(text.str(), doc, error)) << scene << ": " << error;
    std::set<std::string> types;
    // A std::function, since the lambda calls itself and needs a declared name to capture.
    std::function<void(const json&)> visit = [&](const json& j) {
        if (j.is_array())
            for (const json& e : j) visit(e);
        if (!j.is_object()) return;
        if (auto c = j.find("components"); c != j.end() && c->is_array())
            for (const json& e : *c)
                if (e.is_object() && e.contains("type")) types.insert(e["type"].get<std::string>());
        // Only these two keys are followed, so a "type" inside a component's own fields is not
        // mistaken for a component.
        for (const char* key : {"objects", "children"})
            if (auto k = j.find(key); k != j.end()) visit(*k);
    };
    visit(doc);
    return types;
}

TEST(LevelsTable, EachRowMatchesItsSceneTheMenuAndTheAds) {
    // Both registrations must come before the lookups below, which search the registry by name.
    RegisterEngineComponents();
    game::RegisterComponents();
    const ClassInfo* menu = Registry::Get().Find("menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(game::Levels().size(), 5u);
    for (const game::Level& l : game::Levels()) {
        SCOPED_TRACE(l.scene);
        const std::string n = std::to_string(l.number);
        // Compared by address: the lookup must return this very row, so two rows with the same
        // scene name would fail for one of them.
        EXPECT_EQ(game::FindLevel(l.scene), &l);
        const std::set<std::string> types = SceneComponentTypes(l.scene);
        EXPECT_TRUE(types.count(l.controller)) << l.controller;
        for (const std::string& member : {l.exitDoor, l.soundBank}) {
            // An empty name means the row has no such component, which is allowed. A name that is
            // given must be both in the scene and in the registry.
            if (member.empty()) continue;
            EXPECT_TRUE(types.count(member)) << member;
            EXPECT_NE(Registry::Get().Find(member), nullptr) << member;
        }
        EXPECT_NE(menu->FindHandler("level" + n), nullptr);
        EXPECT_NE(menu->FindHandler("Level" + n + "Basla"), nullptr);
        // A row without this has no map to buy: its map must be 0, and the button, dialog and ad
        // checks are skipped.
        if (!l.unlocked) {
            EXPECT_EQ(l.map, 0);
            continue;
        }
        // Levels after the first are maps 1..4, each with its buttons, dialog and ad.
        EXPECT_EQ(l.map, l.number - 1);
        // The menu's names are built from the map number, not the level number. Level 3 is map 2,
        // so it needs the handlers SatinAlma2, SatinAlma2Kapa and basma2, and the fields
        // harita2basmayeri, harita2almayeri and satinalmah2.
        const std::string m = std::to_string(l.map);
        for (const std::string& h : {"SatinAlma" + m, "SatinAlma" + m + "Kapa", "basma" + m})
            EXPECT_NE(menu->FindHandler(h), nullptr) << h;
        for (const std::string& f :
             {"harita" + m + "basmayeri", "harita" + m + "almayeri", "satinalmah" + m})
            EXPECT_NE(menu->FindField(f), nullptr) << f;
        EXPECT_NE(Registry::Get().Find(l.ad), nullptr) << l.ad;
    }
}

}  // namespace
