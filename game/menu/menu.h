#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The main menu's controller: shows and hides its pages, handles the back key, shows the
/// first-launch language panel, sells maps and characters and starts the levels.
class menu : public eng::Component {
public:
    using ObjRef = eng::Ref<eng::Object>;

    ObjRef satinalmabildirim;  ///< notice after a map was bought
    ObjRef yetersiztext;       ///< "not enough coins" notice, on the main page
    ObjRef harita1basmayeri, harita2basmayeri, harita3basmayeri, harita4basmayeri;  ///< play
    ObjRef harita1almayeri, harita2almayeri, harita3almayeri, harita4almayeri;      ///< buy
    ObjRef satinalmah1, satinalmah2, satinalmah3, satinalmah4;  ///< map buy dialogs
    ObjRef exitimg;                                             ///< quit button of the main page
    ObjRef menus;                                               ///< main page button group
    ObjRef leveller;                                            ///< levels page
    ObjRef loading;                                             ///< loading screen
    ObjRef settings;                                            ///< settings page
    ObjRef extraRewards;                                        ///< extra-rewards page
    ObjRef charactersmnenu;                                     ///< characters page
    std::vector<ObjRef> Slenders;             ///< preview per character, index = selection
    std::vector<ObjRef> Slenderman_bilgiler;  ///< information panel per character
    ObjRef levelsarka;  ///< levels page background, hidden while a buy dialog is open
    ObjRef exitmenuac;  ///< quit confirmation
    ObjRef dilSecme;    ///< first-launch language panel
    /// Character whose preview is shown: 0..4, or 10 for none.
    float which_slender = 0;
    ObjRef Slenderman1Choosen;
    ObjRef Slenderman2Buy, Slenderman2Choose, Slenderman2Choosen;
    ObjRef Slenderman3Buy, Slenderman3Choose, Slenderman3Choosen;
    ObjRef Slenderman4Buy, Slenderman4Choose, Slenderman4Choosen;
    ObjRef Slenderman5Buy, Slenderman5Choose, Slenderman5Choosen;
    ObjRef dailyrewardscreen;  ///< daily-reward panel
    ObjRef watchadscreen;      ///< coins-for-an-ad panel

    /// The live menu; other components reach the menu through it.
    inline static eng::Ref<menu> instance;
    /// Mirror of "ilkgiriss": 10 once the language panel was closed.
    inline static int32_t ilkgiris = 0;
    using ilkgirisKaydi = eng::Saved<&ilkgiris, "ilkgiriss">;
    static constexpr auto Yukledilsecme = ilkgirisKaydi::Load, Kaydetdilsecme = ilkgirisKaydi::Save;

    static void Reflect(eng::Reflector<menu>& r);

    void OnLoad();
    void OnStart();
    void OnFrame();

    // Pages.
    void levellerekran();  ///< levels page
    void settingsekran();  ///< settings page
    void ExtraRewardsAc();
    void CharactersMenuAc();
    void geri();  ///< back to the main page
    void Exitmenuactrue();
    void ExitmenuAcfalse();
    void ExitButon();
    void DailyRewardAc();
    void DailyRewardKapa();
    void WatchAdAc();
    void WatchAdKapa();
    void DillerKapa();

    // Levels.
    void level1();
    void level2();
    void level3();
    void level4();
    void level5();
    eng::Sequence Level1Basla();
    eng::Sequence Level2Basla();
    eng::Sequence Level3Basla();
    eng::Sequence Level4Basla();
    eng::Sequence Level5Basla();

    // Settings and links.
    void LowSecme();
    void MedSecme();
    void HighSecme();
    void RateUs();
    void Pvc();
    void linkicons8();

    // Maps.
    void SatinAlma1();
    void SatinAlma2();
    void SatinAlma3();
    void SatinAlma4();
    void SatinAlma1Kapa();
    void SatinAlma2Kapa();
    void SatinAlma3Kapa();
    void SatinAlma4Kapa();
    void basma1();
    void basma2();
    void basma3();
    void basma4();
    void SatinAlmaBildirimKapa();
    void YetersizGoldAc();
    void goldal1k();  ///< 1,000 free coins (a developer's button; not in the shipped menu)

    // Characters.
    void Slenderilerle();  ///< next preview
    void SlenderGeri();    ///< previous preview
    void Slenderman2BuyVoid();
    void Slenderman3BuyVoid();
    void Slenderman4BuyVoid();
    void Slenderman5BuyVoid();
    void Slenderman1Sec();
    void Slenderman2Sec();
    void Slenderman3Sec();
    void Slenderman4Sec();
    void Slenderman5Sec();

    /// Shows the language panel on a first launch.
    void CheckilkGiris();
    /// Shows the preview and information panel of `which_slender`, then the buttons.
    void SlendersGuncelle();
    /// Chosen mark, buy and choose buttons after the saved ownership and choice.
    void SlendermanButtonsGuncelle();

private:
    /// Main page up, every other page down; dialogs and notices are left as they are.
    void ShowMainPage();
    void StartLevel(eng::Sequence (menu::*basla)());
    eng::Sequence LevelBasla(std::string scene);
    void OpenMapDialog(ObjRef& dialog);
    void CloseMapDialog(ObjRef& dialog);
    void BuyMap(int map);
    void BuyCharacter(int character);
    void ChooseCharacter(int character);
    void OpenLink(const std::string& setting);
};

}  // namespace game
