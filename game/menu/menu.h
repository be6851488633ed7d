#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"
#include "game/levels/levels.h"

namespace eng {
class Image;
}  // namespace eng

namespace game {

/// The main menu's controller: shows and hides its pages, handles the back key, shows the
/// first-launch language panel, sells maps and characters and starts the levels.
class menu : public eng::Component {
public:
    using ObjRef = eng::Ref<eng::Object>;

    ObjRef satinalmabildirim;  ///< notice after a map was bought
    ObjRef yetersiztext;       ///< "not enough coins" notice, on the main page
    /// Per map (index = map number - 1, scene fields `harita1basmayeri`…): its card's play and
    /// buy buttons and its buy dialog (`satinalmah1`…).
    std::vector<ObjRef> basmayerleri, almayerleri, satinalmahlar;
    ObjRef exitimg;                           ///< quit button of the main page
    ObjRef menus;                             ///< main page button group
    ObjRef leveller;                          ///< levels page
    ObjRef loading;                           ///< loading screen
    ObjRef settings;                          ///< settings page
    ObjRef extraRewards;                      ///< extra-rewards page
    ObjRef charactersmnenu;                   ///< characters page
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
    ENG_SAVE_KEY(
        int32_t, ilkgiris, Yukledilsecme, Kaydetdilsecme,
        {.key = "ilkgiriss",
         .min = 0,
         .max = 10,
         .meaning = "First-launch language panel done: 10 once closed; below 6 shows the panel."});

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

    // Levels: `level1`…, `Level1Basla`… and, for maps, `SatinAlma1`…, `SatinAlma1Kapa`…,
    // `basma1`…, are handlers made from the levels table.
    /// Shows the loading screen and starts `level` two seconds later.
    void PlayLevel(const Level& level);
    eng::Sequence LevelBasla(std::string scene);
    void OpenMapDialog(const Level& level);
    void CloseMapDialog(const Level& level);
    /// Buys the level's map when the coins reach its price, else shows the notice.
    void BuyMap(const Level& level);

    // Settings and links.
    void LowSecme();
    void MedSecme();
    void HighSecme();
    void RateUs();
    void Pvc();
    void linkicons8();

    // Maps.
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
    /// Lights the graphics button of the saved level.
    void MarkQuality();
    std::map<const eng::Image*, eng::Color> qualityColors_;  // the buttons' own colours
    /// Main page up, every other page down; dialogs and notices are left as they are.
    void ShowMainPage();
    /// The level's scene fields and handlers, named after its number and map.
    static void ReflectLevel(eng::Reflector<menu>& r, const Level& level);
    /// A map's object in one of the per-map lists (an empty ref past its end).
    ObjRef& MapObject(std::vector<ObjRef>& list, const Level& level);
    void BuyCharacter(int character);
    void ChooseCharacter(int character);
    void OpenLink(const std::string& setting);
};

}  // namespace game
