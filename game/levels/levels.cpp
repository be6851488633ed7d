/*
 * Keeps the game's levels in one table, built on first use and kept for the rest of the run.
 * Lookups read its rows in place, and a further level can join the end until the components are
 * registered. Registration walks the rows and makes a family member for each exit door and sound
 * bank they describe.
 */
#include "game/levels/levels.h"

#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "game/audio/SoundBank.h"
#include "game/levels/exitdoor.h"
#include "game/progress/haritaalma.h"

namespace game {

namespace {

// The next place on the levels page; a level with an unlock key is the map before it.
void Append(std::vector<Level>& rows, Level l) {
    // Both numbers follow from the position and overwrite what the caller set. With one row
    // present, "magara" becomes number 2 and map 1; a level without an unlock key gets map 0 but
    // still uses up a number.
    l.number = static_cast<int>(rows.size()) + 1;
    l.map = l.unlocked ? l.number - 1 : 0;
    rows.push_back(std::move(l));
}

std::vector<Level> MakeTable() {
    std::vector<Level> rows;
    const auto add = [&rows](Level l) { Append(rows, std::move(l)); };
    add({.scene = "labirent",
         .controller = "keys",
         .exitDoor = "bitirme2",
         .exitDoorRow = ExitDoor::bitirme2Row,
         .soundBank = "labirentsesler",
         .soundBankRow = SoundBank::labirentseslerRow});
    add({.scene = "magara",
         .price = 1000,
         .unlocked = &haritaalma::h1,
         .load = haritaalma::Yukleh1,
         .save = haritaalma::Kaydeth1,
         .ad = "OdReklam6",
         .adPlacement = 7,
         .controller = "keyler2",
         .exitDoor = "bitirme",
         .exitDoorRow = ExitDoor::bitirmeRow,
         .soundBank = "magarasesler",
         .soundBankRow = SoundBank::magaraseslerRow});
    // The second cave's door is its controller's.
    add({.scene = "magara2",
         .price = 2500,
         .unlocked = &haritaalma::h2,
         .load = haritaalma::Yukleh2,
         .save = haritaalma::Kaydeth2,
         .ad = "OdReklam7",
         .adPlacement = 8,
         .controller = "ma2bitirme3",
         .soundBank = "magara2sesler",
         .soundBankRow = SoundBank::magara2seslerRow});
    // The daily reward finds this row and "newForest" by scene name to give them away, so both
    // must keep that name and their unlock key.
    add({.scene = "garden",
         .price = 5000,
         .unlocked = &haritaalma::h3,
         .load = haritaalma::Yukleh3,
         .save = haritaalma::Kaydeth3,
         .ad = "OdReklam8",
         .adPlacement = 9,
         .controller = "ma3bitirme3",
         .exitDoor = "bitirmekapi3",
         .exitDoorRow = ExitDoor::bitirmekapi3Row,
         .soundBank = "seslerh3",
         .soundBankRow = SoundBank::seslerh3Row});
    add({.scene = "newForest",
         .price = 8500,
         .unlocked = &haritaalma::h4,
         .load = haritaalma::Yukleh4,
         .save = haritaalma::Kaydeth4,
         .ad = "OdReklam9",
         .adPlacement = 10,
         .controller = "ma3bitirme3",
         .exitDoor = "bitirmehospital",
         .exitDoorRow = ExitDoor::bitirmehospitalRow,
         .soundBank = "newSeslerScript",
         .soundBankRow = SoundBank::newSeslerScriptRow});
    return rows;
}

std::vector<Level>& Table() {
    static std::vector<Level> rows = MakeTable();
    return rows;
}

}  // namespace

const std::vector<Level>& Levels() { return Table(); }

const Level* FindLevel(std::string_view scene) {
    // The first match wins. The result points into the vector, so a later AddLevel may move the
    // rows and leave it dangling.
    for (const Level& l : Table())
        if (l.scene == scene) return &l;
    return nullptr;
}

bool AddLevel(Level level) {
    if (eng::Registry::Get().Find("menu")) {
        eng::Log::Error("level \"", level.scene,
                        "\" added after the components were registered: the menu cannot start it");
        return false;
    }
    // The daily reward calls a level's save routine without a null test, so an unlock flag must
    // bring its routines along.
    if (level.unlocked && (!level.load || !level.save)) {
        eng::Log::Error("level \"", level.scene, "\" has an unlock key without its routines");
        return false;
    }
    Append(Table(), std::move(level));
    return true;
}

void RegisterLevelFamilies() {
    auto& r = eng::Registry::Get();
    for (const Level& l : Table()) {
        // Either function may be null: "magara2" has no exit door row, so only its sound bank is
        // registered.
        if (l.exitDoorRow) r.RegisterFamily<ExitDoor>(l.exitDoor, l.exitDoorRow());
        if (l.soundBankRow) r.RegisterFamily<SoundBank>(l.soundBank, l.soundBankRow());
    }
}

}  // namespace game
