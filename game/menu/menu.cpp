/*
 * Runs the main menu: it switches page objects on and off, sells maps and characters for coins,
 * records the graphics choice and starts levels. Two tables, of levels and of characters, drive
 * the loading, buying and redrawing, so one routine serves every row. OnStart loads each saved
 * value before drawing from it; after that, button handlers change the shared progress values,
 * save them and redraw. The viewed character, which_slender, is separate from the saved choice,
 * and 10 in it means none is shown. Map buttons need no redraw call, since OnFrame sets them from
 * the unlock flags.
 */
#include "game/menu/menu.h"

#include <array>
#include <functional>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/links.h"
#include "engine/platform/prefs.h"
#include "engine/platform/quit.h"
#include "engine/platform/settings.h"
#include "engine/scene/reflect.h"
#include "game/menu/Dailyreward.h"
#include "game/menu/LoadingCode.h"
#include "game/menu/choice_marks.h"
#include "game/progress/coinSistem.h"
#include "game/progress/kalte.h"
#include "game/progress/slendermankayt.h"

namespace game {

namespace {

void Show(const menu::ObjRef& o) { o->SetActive(true); }
void Hide(const menu::ObjRef& o) { o->SetActive(false); }

// A level's name for its field or handler: "%d" in `format` becomes the number.
std::string Numbered(std::string format, int n) {
    // The format must contain "%d", or replace throws on the position find returns.
    // "SatinAlma%dKapa" with 3 gives "SatinAlma3Kapa".
    return format.replace(format.find("%d"), 2, std::to_string(n));
}

// A handler made at registration, for one level's row.
void AddHandler(eng::Reflector<menu>& r, std::string name, std::function<void(menu&)> call) {
    // The cast is unchecked, so the stored handler may only be called with a menu component.
    r.info().handlers.push_back({std::move(name), false, false, [call](eng::Component* c, float) {
                                     call(*static_cast<menu*>(c));
                                 }});
}

// Characters 2..5 (character 1 is always owned and has no buy button).
struct CharacterRow {
    float price;
    // Points at the live flag, so a purchase shows in the shared table without rebuilding it.
    float* owned;
    void (*load)();
    void (*save)();
    // Pointers to members rather than objects: the table outlives any one menu, and each menu
    // reaches its own buttons through this->*.
    menu::ObjRef menu::*buy;
    menu::ObjRef menu::*choose;
};
// A row takes the ownership flag, and the routines that move it, from the flag's save key.
template <class OwnedKey>
CharacterRow Character(float price, menu::ObjRef menu::*buy, menu::ObjRef menu::*choose) {
    return {price, OwnedKey::field(), OwnedKey::Load, OwnedKey::Save, buy, choose};
}
const std::array<CharacterRow, 4>& Characters() {
    using K = slendermankayt;
    static const std::array<CharacterRow, 4> rows{{
        Character<K::slenderman2satinalimKey>(1000, &menu::Slenderman2Buy,
                                              &menu::Slenderman2Choose),
        Character<K::slenderman3satinalimKey>(2500, &menu::Slenderman3Buy,
                                              &menu::Slenderman3Choose),
        Character<K::slenderman4satinalimKey>(5000, &menu::Slenderman4Buy,
                                              &menu::Slenderman4Choose),
        Character<K::slenderman5satinalimKey>(7500, &menu::Slenderman5Buy,
                                              &menu::Slenderman5Choose),
    }};
    return rows;
}

// Indexed by the saved selection, so the order must stay that of characters 1 to 5 as values 0 to
// 4.
const std::array<menu::ObjRef menu::*, 5> kChosenMarks{
    &menu::Slenderman1Choosen, &menu::Slenderman2Choosen, &menu::Slenderman3Choosen,
    &menu::Slenderman4Choosen, &menu::Slenderman5Choosen};

// A whole selection 0..4, or -1 for anything else.
int LookIndex(float v) {
    // Exact comparison works because small whole numbers are exact in a float; 3 gives 3, while
    // 2.5 and 10 both give -1.
    for (int i = 0; i < 5; ++i)
        if (v == static_cast<float>(i)) return i;
    return -1;
}

}  // namespace

// Binds scene names to members. The names are what the scene's bindings refer to, so renaming one
// here breaks the link; names that differ only by a level or map number are built from the level
// table.
void menu::Reflect(eng::Reflector<menu>& r) {
    ilkgirisKey::Reflect(r);
    r.field("satinalmabildirim", &menu::satinalmabildirim)
        .field("yetersiztext", &menu::yetersiztext);
    // Each list in turn, so the fields keep their order: play buttons, buy buttons, dialogs.
    for (auto [list, format] : {std::pair{&menu::basmayerleri, "harita%dbasmayeri"},
                                std::pair{&menu::almayerleri, "harita%dalmayeri"},
                                std::pair{&menu::satinalmahlar, "satinalmah%d"}})
        for (const Level& l : Levels())
            if (l.map > 0) r.element(Numbered(format, l.map), list, static_cast<size_t>(l.map - 1));
    r.field("exitimg", &menu::exitimg)
        .field("menus", &menu::menus)
        .field("leveller", &menu::leveller)
        .field("loading", &menu::loading)
        .field("settings", &menu::settings)
        .field("extraRewards", &menu::extraRewards)
        .field("charactersmnenu", &menu::charactersmnenu)
        .field("Slenders", &menu::Slenders)
        .field("Slenderman_bilgiler", &menu::Slenderman_bilgiler)
        .field("levelsarka", &menu::levelsarka)
        .field("exitmenuac", &menu::exitmenuac)
        .field("dilSecme", &menu::dilSecme)
        .state("which_slender", &menu::which_slender)
        .field("Slenderman1Choosen", &menu::Slenderman1Choosen)
        .field("Slenderman2Buy", &menu::Slenderman2Buy)
        .field("Slenderman2Choose", &menu::Slenderman2Choose)
        .field("Slenderman2Choosen", &menu::Slenderman2Choosen)
        .field("Slenderman3Buy", &menu::Slenderman3Buy)
        .field("Slenderman3Choose", &menu::Slenderman3Choose)
        .field("Slenderman3Choosen", &menu::Slenderman3Choosen)
        .field("Slenderman4Buy", &menu::Slenderman4Buy)
        .field("Slenderman4Choose", &menu::Slenderman4Choose)
        .field("Slenderman4Choosen", &menu::Slenderman4Choosen)
        .field("Slenderman5Buy", &menu::Slenderman5Buy)
        .field("Slenderman5Choose", &menu::Slenderman5Choose)
        .field("Slenderman5Choosen", &menu::Slenderman5Choosen)
        .field("dailyrewardscreen", &menu::dailyrewardscreen)
        .field("watchadscreen", &menu::watchadscreen)
        .statics("instance", &menu::instance)
        .handler("levellerekran", &menu::levellerekran)
        .handler("settingsekran", &menu::settingsekran)
        .handler("ExtraRewardsAc", &menu::ExtraRewardsAc)
        .handler("CharactersMenuAc", &menu::CharactersMenuAc)
        .handler("geri", &menu::geri)
        .handler("Exitmenuactrue", &menu::Exitmenuactrue)
        .handler("ExitmenuAcfalse", &menu::ExitmenuAcfalse)
        .handler("ExitButon", &menu::ExitButon)
        .handler("DailyRewardAc", &menu::DailyRewardAc)
        .handler("DailyRewardKapa", &menu::DailyRewardKapa)
        .handler("WatchAdAc", &menu::WatchAdAc)
        .handler("WatchAdKapa", &menu::WatchAdKapa)
        .handler("DillerKapa", &menu::DillerKapa)
        .handler("LowSecme", &menu::LowSecme)
        .handler("MedSecme", &menu::MedSecme)
        .handler("HighSecme", &menu::HighSecme)
        .handler("RateUs", &menu::RateUs)
        .handler("Pvc", &menu::Pvc)
        .handler("linkicons8", &menu::linkicons8)
        .handler("SatinAlmaBildirimKapa", &menu::SatinAlmaBildirimKapa)
        .handler("YetersizGoldAc", &menu::YetersizGoldAc)
        .handler("goldal1k", &menu::goldal1k)
        .handler("Slenderilerle", &menu::Slenderilerle)
        .handler("SlenderGeri", &menu::SlenderGeri)
        .handler("Slenderman2BuyVoid", &menu::Slenderman2BuyVoid)
        .handler("Slenderman3BuyVoid", &menu::Slenderman3BuyVoid)
        .handler("Slenderman4BuyVoid", &menu::Slenderman4BuyVoid)
        .handler("Slenderman5BuyVoid", &menu::Slenderman5BuyVoid)
        .handler("Slenderman1Sec", &menu::Slenderman1Sec)
        .handler("Slenderman2Sec", &menu::Slenderman2Sec)
        .handler("Slenderman3Sec", &menu::Slenderman3Sec)
        .handler("Slenderman4Sec", &menu::Slenderman4Sec)
        .handler("Slenderman5Sec", &menu::Slenderman5Sec)
        .handler("CheckilkGiris", &menu::CheckilkGiris)
        .handler("SlendersGuncelle", &menu::SlendersGuncelle)
        .handler("SlendermanButtonsGuncelle", &menu::SlendermanButtonsGuncelle);
    for (const Level& l : Levels()) ReflectLevel(r, l);
}

// Adds the handlers of one level. A level numbered 4 with map 3 would get level4, Level4Basla,
// SatinAlma3, SatinAlma3Kapa and basma3. Each lambda holds its own copy of the row, so it does not
// depend on the reference passed in.
void menu::ReflectLevel(eng::Reflector<menu>& r, const Level& l) {
    AddHandler(r, Numbered("level%d", l.number), [l](menu& m) { m.PlayLevel(l); });
    AddHandler(r, Numbered("Level%dBasla", l.number),
               [l](menu& m) { m.StartSequence(m.LevelBasla(l.scene)); });
    // Map 0 marks a level that is not for sale, so it has no dialog or purchase to register.
    if (l.map == 0) return;
    AddHandler(r, Numbered("SatinAlma%d", l.map), [l](menu& m) { m.OpenMapDialog(l); });
    AddHandler(r, Numbered("SatinAlma%dKapa", l.map), [l](menu& m) { m.CloseMapDialog(l); });
    AddHandler(r, Numbered("basma%d", l.map), [l](menu& m) { m.BuyMap(l); });
}

// --- start and every frame -----------------------------------------------------------

void menu::OnLoad() { instance = this; }

// Brings the menu to its main page whatever state the scene was stored in. The saved values have
// to be loaded before the marks, buttons and looks that are drawn from them.
void menu::OnStart() {
    Hide(satinalmabildirim);

    for (const Level& l : Levels())
        if (l.load) l.load();
    coinSistem::Yuklecoin();
    slendermankayt::YukleSlendermanSecme();
    kalte::Yuklekalt();
    // Reads the graphics level, so it has to follow Yuklekalt.
    MarkQuality();
    for (const CharacterRow& c : Characters()) c.load();

    for (const Level& l : Levels())
        if (l.map) Hide(MapObject(satinalmahlar, l));
    Hide(yetersiztext);
    Hide(exitmenuac);
    Hide(watchadscreen);

    kalte::Yuklekalt();

    Show(menus);
    Show(exitimg);
    Hide(leveller);
    Hide(loading);
    Hide(settings);
    Hide(extraRewards);
    Show(levelsarka);
    Hide(charactersmnenu);

    Yukledilsecme();
    // Needs ilkgiris, loaded just above, to decide whether the language panel opens.
    CheckilkGiris();

    SlendermanButtonsGuncelle();
    // The main page shows the chosen character, so the view starts from the saved selection.
    which_slender = slendermankayt::slenderman_secili;
    SlendersGuncelle();

    Hide(dailyrewardscreen);
}

void menu::OnFrame() {
    for (const Level& l : Levels()) {
        if (!l.map) continue;
        // Any positive flag counts as unlocked. Because this is tested every frame, BuyMap only
        // has to set the flag to 5 and the play button replaces the buy button by itself.
        const bool unlocked = *l.unlocked > 0;
        MapObject(almayerleri, l)->SetActive(!unlocked);
        MapObject(basmayerleri, l)->SetActive(unlocked);
    }

    // The back key only climbs to the main page; dialogs and notices stay as they are.
    if (eng::Input::GetKey(eng::Key::Escape)) ShowMainPage();
}

// Changes only page objects, so calling it on each frame while the key is held does no harm.
// Resetting the viewed character and closing notices is left to geri.
void menu::ShowMainPage() {
    Show(exitimg);
    Show(menus);
    Hide(settings);
    Hide(leveller);
    Hide(extraRewards);
    Hide(charactersmnenu);
}

// Below 6 the language panel opens at every start; closing it stores 10, which keeps it shut from
// then on.
void menu::CheckilkGiris() { dilSecme->SetActive(ilkgiris < 6); }

// --- pages -------------------------------------------------------------------------------

void menu::levellerekran() {
    Show(levelsarka);
    Hide(exitimg);
    Hide(menus);
    Show(leveller);
    Hide(extraRewards);
    Hide(charactersmnenu);
    // A purchase refused for lack of coins leaves its dialog switched on under the hidden page, so
    // every dialog is closed when the page opens again.
    for (const Level& l : Levels())
        if (l.map) CloseMapDialog(l);
    // 10 lies outside the looks 0 to 4 and makes SlendersGuncelle hide all models and their info
    // panels.
    which_slender = 10;
    SlendersGuncelle();
}

void menu::settingsekran() {
    Hide(exitimg);
    Hide(menus);
    Show(settings);
    Hide(extraRewards);
    Hide(charactersmnenu);
    which_slender = 10;
    SlendersGuncelle();
}

void menu::ExtraRewardsAc() {
    Hide(exitimg);
    Hide(menus);
    Hide(leveller);
    Show(extraRewards);
    Hide(charactersmnenu);
    which_slender = 10;
    SlendersGuncelle();
}

void menu::CharactersMenuAc() {
    // Browsing starts at the first character, not at the chosen one.
    which_slender = 0;
    Hide(exitimg);
    Hide(menus);
    Hide(leveller);
    Hide(extraRewards);
    Show(charactersmnenu);
    SlendersGuncelle();
}

// Returns to the main page and drops whatever was being browsed: with look 3 in view and look 1
// saved, look 1 is shown again.
void menu::geri() {
    Hide(yetersiztext);
    ShowMainPage();
    Hide(dailyrewardscreen);
    Hide(watchadscreen);
    which_slender = slendermankayt::slenderman_secili;
    SlendersGuncelle();
}

void menu::Exitmenuactrue() {
    Hide(menus);
    Show(exitmenuac);
}

void menu::ExitmenuAcfalse() {
    Show(menus);
    Hide(exitmenuac);
}

void menu::ExitButon() { eng::Quit::Request(); }

void menu::DailyRewardAc() {
    // The marks are refreshed before the screen is shown, so gifts taken since the last visit are
    // already marked. This needs a live Dailyreward in the scene.
    Dailyreward::instance->Duzenle();
    Show(dailyrewardscreen);
}
void menu::DailyRewardKapa() { Hide(dailyrewardscreen); }
void menu::WatchAdAc() { Show(watchadscreen); }
void menu::WatchAdKapa() { Hide(watchadscreen); }

void menu::DillerKapa() {
    Hide(dilSecme);
    // Any value from 6 up would pass the test in CheckilkGiris.
    ilkgiris = 10;
    Kaydetdilsecme();
}

// --- levels ------------------------------------------------------------------------------

void menu::PlayLevel(const Level& level) {
    // Picks the hint and picture before the loading page appears, so the player does not see them
    // change.
    LoadingCode::instance->LoadingSet();
    StartSequence(LevelBasla(level.scene));
    Show(loading);
}

// The scene name is taken by value because the sequence goes on after its caller has returned; a
// reference could dangle across the wait.
eng::Sequence menu::LevelBasla(std::string scene) {
    co_await eng::Wait(2.0f);
    eng::Scenes::Load(scene);
    // A loaded level ends this sequence with the menu; if the load failed (logged by the
    // engine) we are still here, so give the player the menu back.
    co_await eng::NextFrame{};
    Hide(loading);
}

// --- settings and links ------------------------------------------------------------------

// kalte applies the level on the next frame; the buttons only record the choice.
void menu::LowSecme() {
    // The numbers are labels, not a scale: 5 is low, 3 medium and 4 high. MarkQuality must use the
    // same pairs.
    kalte::kalt = 5;
    kalte::Kaydetkalt();
    MarkQuality();
}
void menu::MedSecme() {
    kalte::kalt = 3;
    kalte::Kaydetkalt();
    MarkQuality();
}
void menu::HighSecme() {
    kalte::kalt = 4;
    kalte::Kaydetkalt();
    MarkQuality();
}

void menu::MarkQuality() {
    // Every value other than 5 and 3 lights the high button, including one that no button writes.
    const char* chosen = kalte::kalt == 5   ? "LowSecme"
                         : kalte::kalt == 3 ? "MedSecme"
                                            : "HighSecme";
    // These strings must match the handler names registered in Reflect, since buttons are found by
    // the end of their click bindings.
    MarkChoice(*scene(), {"LowSecme", "MedSecme", "HighSecme"}, chosen, qualityColors_);
}

// Takes the name of a setting, not an address; the address is looked up in the current settings.
void menu::OpenLink(const std::string& setting) {
    eng::Links::Open(eng::Settings::Current().Link(setting));
}
void menu::RateUs() { OpenLink("storePage"); }
void menu::Pvc() { OpenLink("privacyPolicy"); }
void menu::linkicons8() { OpenLink("iconProvider"); }

// --- maps --------------------------------------------------------------------------------

menu::ObjRef& menu::MapObject(std::vector<ObjRef>& list, const Level& level) {
    // A scene that leaves a map's field out leaves an empty ref, which logs when used.
    const auto index = static_cast<size_t>(level.map - 1);
    // Map 1 uses index 0, so map must be at least 1; 0 would wrap to a huge index. Growing the
    // list can move its elements, so use the returned reference before asking for another.
    if (list.size() <= index) list.resize(index + 1);
    return list[index];
}

// levelsarka gives way to the dialog; CloseMapDialog or, after a purchase, SatinAlmaBildirimKapa
// brings it back.
void menu::OpenMapDialog(const Level& level) {
    Hide(levelsarka);
    Show(MapObject(satinalmahlar, level));
}
void menu::CloseMapDialog(const Level& level) {
    Show(levelsarka);
    Hide(MapObject(satinalmahlar, level));
}

void menu::BuyMap(const Level& level) {
    // A balance equal to the price is enough and leaves 0 coins. When it is too small, nothing is
    // changed or saved before the notice.
    if (coinSistem::coin < level.price) return YetersizGoldAc();
    coinSistem::coin -= level.price;
    coinSistem::Kaydetcoin();
    *level.unlocked = 5;
    // Coins and unlock flag are separate saves, and both are needed for the purchase to survive a
    // restart.
    level.save();
    Hide(MapObject(satinalmahlar, level));
    // levelsarka stays hidden under the notice until it is closed.
    Show(satinalmabildirim);
}

void menu::SatinAlmaBildirimKapa() {
    Hide(satinalmabildirim);
    Show(levelsarka);
}

void menu::YetersizGoldAc() {
    // geri hides yetersiztext, so the notice has to be shown after it.
    geri();
    Show(yetersiztext);
}

void menu::goldal1k() {
    coinSistem::coin += 1000;
    coinSistem::Kaydetcoin();
}

// --- characters --------------------------------------------------------------------------

void menu::Slenderilerle() {
    // Browsing stops at the last look instead of wrapping round; the test also ignores the hidden
    // value 10.
    if (which_slender >= 4) return;
    which_slender += 1;
    SlendersGuncelle();
}

void menu::SlenderGeri() {
    if (which_slender <= 0) return;
    which_slender -= 1;
    SlendersGuncelle();
}

void menu::BuyCharacter(int character) {
    // Valid for characters 2 to 5 only, which map to rows 0 to 3: character 4 takes row 2, priced
    // 5000.
    const CharacterRow& c = Characters()[static_cast<size_t>(character - 2)];
    if (coinSistem::coin < c.price) return YetersizGoldAc();
    coinSistem::coin -= c.price;
    coinSistem::Kaydetcoin();
    *c.owned = 5;
    c.save();
    // Ends by refreshing the buttons, which swaps buy for choose. Buying does not select the
    // character; that takes a separate press.
    SlendersGuncelle();
}
void menu::Slenderman2BuyVoid() { BuyCharacter(2); }
void menu::Slenderman3BuyVoid() { BuyCharacter(3); }
void menu::Slenderman4BuyVoid() { BuyCharacter(4); }
void menu::Slenderman5BuyVoid() { BuyCharacter(5); }

// Only owned characters show a choose button, so choosing does not check ownership.
void menu::ChooseCharacter(int character) {
    // Selections count from 0, so character 3 is saved as 2.
    slendermankayt::slenderman_secili = static_cast<float>(character - 1);
    slendermankayt::KaydetSlendermanSecme();
    SlendersGuncelle();
}
void menu::Slenderman1Sec() { ChooseCharacter(1); }
void menu::Slenderman2Sec() { ChooseCharacter(2); }
void menu::Slenderman3Sec() { ChooseCharacter(3); }
void menu::Slenderman4Sec() { ChooseCharacter(4); }
void menu::Slenderman5Sec() { ChooseCharacter(5); }

// Draws the viewed character. For 0 to 4, one model and one info panel are on; for any other value
// except 10 they stay as they are. The buttons are refreshed in every case.
void menu::SlendersGuncelle() {
    if (which_slender == 10) {
        for (auto& o : Slenders) Hide(o);
        for (auto& o : Slenderman_bilgiler) Hide(o);
    } else if (const int w = LookIndex(which_slender); w >= 0) {
        for (size_t i = 0; i < Slenderman_bilgiler.size(); ++i)
            Slenderman_bilgiler[i]->SetActive(static_cast<int>(i) == w);
        for (size_t i = 0; i < Slenders.size(); ++i)
            Slenders[i]->SetActive(static_cast<int>(i) == w);
    }
    SlendermanButtonsGuncelle();
}

void menu::SlendermanButtonsGuncelle() {
    // The chosen mark follows the saved selection, not the character in view. A value outside 0 to
    // 4 leaves the marks untouched.
    if (const int s = LookIndex(slendermankayt::slenderman_secili); s >= 0)
        for (int i = 0; i < 5; ++i)
            (this->*kChosenMarks[static_cast<size_t>(i)])->SetActive(i == s);
    for (const CharacterRow& c : Characters()) {
        // Ownership starts at 5, the value BuyCharacter writes; a smaller flag still shows the buy
        // button. Exactly one of the two buttons is on for each row.
        const bool owned = *c.owned >= 5;
        (this->*c.buy)->SetActive(!owned);
        (this->*c.choose)->SetActive(owned);
    }
}

}  // namespace game
