/*
 * Fills the engine's registry with the game's components, tying each class to the name it is
 * looked up by. Most classes register once under their own name, while a family registers one
 * class under several names, with a row of data that tells the members apart. The exit doors and
 * sound banks, the one-way doors and the rewarded ads take their names from tables or loops kept
 * with those classes. Aliases at the end keep older names working for classes that have since been
 * renamed.
 */
#include "game/game.h"

#include "engine/scene/reflect.h"
#include "game/ads/RewardedAdController.h"
#include "game/ads/reklamtik.h"
#include "game/audio/Captions.h"
#include "game/audio/CreatureSounds.h"
#include "game/audio/Footsteps.h"
#include "game/audio/Heartbeat.h"
#include "game/audio/SahneSesler.h"
#include "game/audio/sesscriptlabirent.h"
#include "game/enemies/AynaKod.h"
#include "game/enemies/DemonController.h"
#include "game/enemies/LabirentJumpscares.h"
#include "game/enemies/ShakeAnimation.h"
#include "game/enemies/ai.h"
#include "game/enemies/doll1.h"
#include "game/enemies/doll2.h"
#include "game/enemies/doll3.h"
#include "game/enemies/jumpdonme.h"
#include "game/enemies/jumpscare.h"
#include "game/enemies/kargasesleri.h"
#include "game/enemies/ma2jump.h"
#include "game/enemies/sl1.h"
#include "game/enemies/takipsl3.h"
#include "game/enemies/tuzak1.h"
#include "game/interactables/ClockTimer.h"
#include "game/interactables/DolaplarAcma.h"
#include "game/interactables/MasaNew.h"
#include "game/interactables/Objects.h"
#include "game/interactables/OneWayDoor.h"
#include "game/interactables/Puzzle.h"
#include "game/interactables/PuzzleToplama.h"
#include "game/interactables/RandomYerler.h"
#include "game/interactables/ToplamaNew.h"
#include "game/interactables/anahtarh3.h"
#include "game/interactables/gorevler.h"
#include "game/interactables/gorevlerui.h"
#include "game/interactables/kapiacmayeni.h"
#include "game/interactables/keytoplamah3.h"
#include "game/interactables/locked.h"
#include "game/interactables/ma2key.h"
#include "game/interactables/portaltrigger.h"
#include "game/interactables/puzzlecollect.h"
#include "game/levels/keyler2.h"
#include "game/levels/keys.h"
#include "game/levels/levels.h"
#include "game/levels/ma2bitirme3.h"
#include "game/levels/ma3bitirme3.h"
#include "game/menu/CameraController.h"
#include "game/menu/Dailyreward.h"
#include "game/menu/LoadingCode.h"
#include "game/menu/UIElementController.h"
#include "game/menu/YaratikSecme.h"
#include "game/menu/anamenuses.h"
#include "game/menu/appreview.h"
#include "game/menu/appreview2.h"
#include "game/menu/cointext.h"
#include "game/menu/diller.h"
#include "game/menu/extrarewards.h"
#include "game/menu/menu.h"
#include "game/menu/soundset.h"
#include "game/menu/swipemenu.h"
#include "game/menu/swiper.h"
#include "game/player/FenerSc.h"
#include "game/player/FenerTik.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FlashlightToggle.h"
#include "game/player/Food.h"
#include "game/player/MyScript.h"
#include "game/player/UIButtons.h"
#include "game/player/durdurma.h"
#include "game/player/flashlightoff.h"
#include "game/player/kosma.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/coinSistem.h"
#include "game/progress/haritaalma.h"
#include "game/progress/kalte.h"
#include "game/progress/kayitsounds.h"
#include "game/progress/oylama.h"
#include "game/progress/slendermankayt.h"
#include "game/progress/surehesap.h"

namespace game {
// The quoted names are what scenes, prefabs and play scripts refer to, so renaming a class here
// means keeping its old name as an alias. A new component needs its header included above and one
// line below; a variant of an existing family needs only a name and a row. OneWayDoor::RegisterAll
// adds 18 names in one call: kapikodu, kapi2 to kapi10, and ma2kapi1 to ma2kapi8. The rewarded-ad
// loop moves its rows into the registry, so a row must not be read again after its turn.
void RegisterComponents() {
    // Held by reference so that the entries go into the shared registry. OneWayDoor::RegisterAll
    // fetches it again through Get() rather than taking it as an argument.
    auto& r = eng::Registry::Get();
    // Save holders
    r.Register<coinSistem>("coinSistem");
    r.Register<haritaalma>("haritaalma");
    // takipsl3 uses this class through its static members: it calls YukleSlendermanSecme() at
    // start, and slenderman_secili picks which animator it drives.
    r.Register<slendermankayt>("slendermankayt");
    r.Register<kalte>("kalte");
    r.Register<kayitsounds>("kayitsounds");
    // takipsl3 compares the static rateprefs with 5 after a catch to decide whether the rating
    // prompt joins the death screen.
    r.Register<oylama>("oylama");
    r.Register<surehesap>("surehesap");
    r.Register<PlayerSettings>("PlayerSettings");
    // Menu
    r.Register<menu>("menu");
    r.Register<LoadingCode>("LoadingCode");
    r.Register<cointext>("cointext");
    r.Register<YaratikSecme>("YaratikSecme");
    r.Register<soundset>("soundset");
    r.Register<anamenuses>("anamenuses");
    r.Register<diller>("diller");
    r.Register<Dailyreward>("Dailyreward");
    r.Register<extrarewards>("extrarewards");
    r.Register<appreview2>("appreview2");
    r.Register<swipemenu>("swipemenu");
    r.Register<swiper>("swiper");
    r.Register<CameraController>("CameraController");
    r.Register<UIElementController>("UIElementController");
    // Player.
    r.Register<FirstPersonController>("FirstPersonController");
    r.Register<MyScript>("MyScript");
    // Sprint, hunger, pause menu and intro
    r.RegisterFamily<kosma>("kosma", kosma::Row1());
    // The same class as the line above with a different row, so a change to kosma's code reaches
    // both names.
    r.RegisterFamily<kosma>("kosma2", kosma::Row2());
    r.Register<Food>("Food");
    // CanTik and, below, baslangic have no include of their own name; their declarations come in
    // through other headers in the list.
    r.Register<CanTik>("CanTik");
    r.Register<durdurma>("durdurma");
    r.Register<baslangic>("baslangic");
    // Each level's exit door and sound bank, from the levels table
    RegisterLevelFamilies();
    // The maze: level flow, table and pick-ups, creatures, flashlight, review
    r.Register<keys>("keys");
    r.Register<MasaNew>("MasaNew");
    r.Register<ToplamaNew>("ToplamaNew");
    r.RegisterFamily<RandomYerler>("RandomYerler", RandomYerler::Row2());
    // This name builds a RandomYerler with the three-set row. The drawn set's field, the set
    // fields and whether the sets are hidden first all come from that row.
    r.RegisterFamily<RandomYerler>("RandomYerlerToplama", RandomYerler::Row3());
    r.Register<takipsl3>("takipsl3");
    r.Register<ai>("ai");
    r.Register<DemonController>("DemonController");
    r.Register<FenerSc>("FenerSc");
    r.Register<FenerTik>("FenerTik");
    r.Register<flashlightoff>("flashlightoff");
    r.Register<FlashlightToggle>("FlashlightToggle");
    r.Register<UIButtons>("UIButtons");
    r.Register<appreview>("appreview");
    // The caves: level flow and the second cave's key count
    r.Register<keyler2>("keyler2");
    r.Register<ma2key>("ma2key");
    r.Register<ma2bitirme3>("ma2bitirme3");
    // Doors, padlocks and cabinets
    OneWayDoor::RegisterAll();
    r.Register<kapiacmayeni>("kapiacmayeni");
    r.Register<locked>("locked");
    r.Register<anahtarh3>("anahtarh3");
    r.Register<keytoplamah3>("keytoplamah3");
    r.RegisterFamily<DolaplarAcma>("DolaplarAcma", DolaplarAcma::WoodRow());
    // The rows set the clip and the start state: "DolapAcma" with the count closed at start for
    // wood, "MetalCabinetAcma" with the scene's count kept for metal. Swapping them would change
    // both.
    r.RegisterFamily<DolaplarAcma>("DolaplarAcma2", DolaplarAcma::MetalRow());
    // Puzzle pieces and the task list
    r.Register<Puzzle>("Puzzle");
    // Declares only OnTap and no Reflect of its own: a component without scene fields registers in
    // the same way as the others.
    r.Register<PuzzleToplama>("PuzzleToplama");
    r.Register<gorevler>("gorevler");
    r.Register<gorevlerui>("gorevlerui");
    r.Register<puzzlecollect>("puzzlecollect");
    // Despite its general name, this is the task-list panel. Its two handlers set the global time
    // scale to 0 and 1, so it affects the whole game while open.
    r.Register<Objects>("Objects");
    // Teleports and clocks
    r.RegisterFamily<portaltrigger>("portaltrigger", {true});
    // The two portal names differ only in the single value of their row.
    r.RegisterFamily<portaltrigger>("portaltrigger2", {false});
    r.Register<ClockTimer>("ClockTimer");
    // The haunted house and the hospital: level flow
    r.Register<ma3bitirme3>("ma3bitirme3");
    // Jump scares, traps and one-shot scares
    r.Register<jumpscare>("jumpscare");
    r.Register<ma2jump>("ma2jump");
    r.Register<sl1>("sl1");
    r.Register<jumpdonme>("jumpdonme");
    r.Register<tuzak1>("tuzak1");
    r.Register<doll1>("doll1");
    r.Register<doll2>("doll2");
    r.Register<doll3>("doll3");
    r.Register<LabirentJumpscares>("LabirentJumpscares");
    r.Register<AynaKod>("AynaKod");
    r.Register<ShakeAnimation>("ShakeAnimation");
    r.Register<kargasesleri>("kargasesleri");
    // Scene audio: the scene's sound service, the maze's ambience
    r.Register<SahneSesler>("SahneSesler");
    r.Register<sesscriptlabirent>("sesscriptlabirent");
    r.Register<Heartbeat>("Heartbeat");
    r.Register<Footsteps>("Footsteps");
    r.Register<CreatureSounds>("CreatureSounds");
    r.Register<Captions>("Captions");
    // Their first, Turkish names: scenes, prefabs and play scripts written before still use them.
    r.Alias("KalpAtisi", "Heartbeat");
    // The old name comes first and the registered one second: a scene that says "AyakSesleri" gets
    // Footsteps. All four targets are registered just above.
    r.Alias("AyakSesleri", "Footsteps");
    r.Alias("YaratikSesleri", "CreatureSounds");
    r.Alias("Altyazilar", "Captions");
    // Rewarded ads
    for (auto& [name, row] : RewardedAdController::Members())
        r.RegisterFamily<RewardedAdController>(name, std::move(row));
    r.Register<reklamtik>("reklamtik");
}
}  // namespace game
