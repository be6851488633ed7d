#include "game/levels/levels.h"

#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "game/audio/SoundBank.h"
#include "game/levels/exitdoor.h"
#include "game/progress/haritaalma.h"

namespace game {

namespace {

std::vector<Level> MakeTable() {
    std::vector<Level> rows;
    const auto add = [&rows](Level l) {
        l.number = static_cast<int>(rows.size()) + 1;
        l.map = l.unlocked ? l.number - 1 : 0;
        rows.push_back(std::move(l));
    };
    add({"labirent", 0, nullptr, nullptr, nullptr, "", 0, "keys", "bitirme2", ExitDoor::bitirme2Row,
         "labirentsesler", SoundBank::labirentseslerRow});
    add({"magara", 1000, &haritaalma::h1, haritaalma::Yukleh1, haritaalma::Kaydeth1, "OdReklam6", 7,
         "keyler2", "bitirme", ExitDoor::bitirmeRow, "magarasesler", SoundBank::magaraseslerRow});
    add({"magara2", 2500, &haritaalma::h2, haritaalma::Yukleh2, haritaalma::Kaydeth2, "OdReklam7",
         8, "ma2bitirme3", "", nullptr, "magara2sesler", SoundBank::magara2seslerRow});
    add({"garden", 5000, &haritaalma::h3, haritaalma::Yukleh3, haritaalma::Kaydeth3, "OdReklam8", 9,
         "ma3bitirme3", "bitirmekapi3", ExitDoor::bitirmekapi3Row, "seslerh3",
         SoundBank::seslerh3Row});
    add({"newForest", 8500, &haritaalma::h4, haritaalma::Yukleh4, haritaalma::Kaydeth4, "OdReklam9",
         10, "ma3bitirme3", "bitirmehospital", ExitDoor::bitirmehospitalRow, "newSeslerScript",
         SoundBank::newSeslerScriptRow});
    return rows;
}

std::vector<Level>& Table() {
    static std::vector<Level> rows = MakeTable();
    return rows;
}

}  // namespace

const std::vector<Level>& Levels() { return Table(); }

const Level* FindLevel(std::string_view scene) {
    for (const Level& l : Table())
        if (l.scene == scene) return &l;
    return nullptr;
}

const Level* FindMap(int map) {
    for (const Level& l : Table())
        if (map > 0 && l.map == map) return &l;
    return nullptr;
}

bool AddLevel(Level level) {
    if (eng::Registry::Get().Find("menu")) {
        eng::Log::Error("level \"", level.scene,
                        "\" added after the components were registered: the menu cannot start it");
        return false;
    }
    if (level.unlocked && (!level.load || !level.save)) {
        eng::Log::Error("level \"", level.scene, "\" has an unlock key without its routines");
        return false;
    }
    auto& rows = Table();
    level.number = static_cast<int>(rows.size()) + 1;
    level.map = level.unlocked ? level.number - 1 : 0;
    rows.push_back(std::move(level));
    return true;
}

void RegisterLevelFamilies() {
    auto& r = eng::Registry::Get();
    for (const Level& l : Table()) {
        if (l.exitDoorRow) r.RegisterFamily<ExitDoor>(l.exitDoor, l.exitDoorRow());
        if (l.soundBankRow) r.RegisterFamily<SoundBank>(l.soundBank, l.soundBankRow());
    }
}

}  // namespace game
