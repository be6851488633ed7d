#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ExitDoorRow;
struct SoundBankRow;

/// One level of the game, as the menu sells and starts it and as its scene finishes it. Level N
/// is the table's row N-1; it names its card's handlers (`level2`, `Level2Basla`). A level with
/// an unlock key is a map bought with coins; its map number is N-1, which names its buy dialog,
/// its card's buttons and their handlers (`satinalmah1`, `harita1almayeri`, `harita1basmayeri`,
/// `SatinAlma1`, `SatinAlma1Kapa`, `basma1`).
struct Level {
    /// Its scene, content/scenes/<scene>.json.
    std::string scene{};
    /// What the map costs, in coins (none for a level without an unlock key).
    float price = 0;
    /// The saved unlock flag, above 0 once the map is bought, and its load and save routines;
    /// null for a level that is always open.
    float* unlocked = nullptr;
    void (*load)() = nullptr;
    void (*save)() = nullptr;
    /// The rewarded ad on the map's buy dialog that plays the level once without buying it,
    /// and its placement; "" for none.
    std::string ad{};
    int32_t adPlacement = 0;
    /// The component that runs the level's finish and death (one class may serve two levels).
    std::string controller{};
    /// The level's exit door and sound bank: family members registered from these rows.
    std::string exitDoor{};
    ExitDoorRow (*exitDoorRow)() = nullptr;
    std::string soundBank{};
    SoundBankRow (*soundBankRow)() = nullptr;

    /// The map number (1 for level 2), or 0 for a level that is always open.
    int map = 0;
    /// The level's place on the levels page, from 1.
    int number = 0;
};

/// Every level, in the order of the levels page. Adding one is a row in levels.cpp and its
/// scene file; the menu scene gains its card (prefabs/level_card.json) and, for a map, its buy
/// dialog (prefabs/map_buy_dialog.json), named after its number and map as above.
const std::vector<Level>& Levels();
/// The level whose scene is `scene`; null for none.
const Level* FindLevel(std::string_view scene);

/// Adds a level after the last, numbering it and its map. The menu, ads and families are made
/// from the table when the components are registered, so a level added later (a test's
/// fixture level) is refused with an error.
bool AddLevel(Level level);

/// Registers every level's exit door and sound bank.
void RegisterLevelFamilies();

}  // namespace game
