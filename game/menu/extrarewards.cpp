/*
 * Pays coins once for each of four outside links. Each button passes its link name, flag and save
 * routine to Odul, which opens the link, pays if the flag allows it, and redraws the taken marks.
 */
#include "game/menu/extrarewards.h"

#include "engine/platform/links.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/scene/reflect.h"
#include "game/progress/coinSistem.h"

namespace game {

void extrarewards::Reflect(eng::Reflector<extrarewards>& r) {
    Saves::Reflect(r);
    r.field("aldi1", &extrarewards::aldi1)
        .field("aldi2", &extrarewards::aldi2)
        .field("aldi3", &extrarewards::aldi3)
        .field("aldi4", &extrarewards::aldi4)
        .handler("Odul1", &extrarewards::Odul1)
        .handler("Odul2", &extrarewards::Odul2)
        .handler("Odul3", &extrarewards::Odul3)
        .handler("Odul4", &extrarewards::Odul4)
        .handler("Guncelle", &extrarewards::Guncelle);
}

void extrarewards::OnStart() {
    // Guncelle only turns marks on, so they must start hidden, and the flags must be loaded before
    // it reads them.
    aldi1->SetActive(false);
    aldi2->SetActive(false);
    aldi3->SetActive(false);
    aldi4->SetActive(false);
    Saves::LoadAll();
    Guncelle();
}

// The flag and the save routine must belong to the same key, because Odul changes the one and
// stores it with the other.
void extrarewards::Odul1() { Odul("socialPage", facebookreward, Kaydetfacebook); }
void extrarewards::Odul2() { Odul("videoChannel", youtubereward, Kaydetyoutube); }
void extrarewards::Odul3() { Odul("developerPage", googleplayreward, Kaydetgoogleplay); }
void extrarewards::Odul4() { Odul("communityInvite", discordreward, Kaydetdiscord); }

// The coins are for handing the link over; whether it opened, or was read, is not ours to know.
void extrarewards::Odul(const char* link, float& flag, void (*save)()) {
    eng::Links::Open(eng::Settings::Current().Link(link));
    // From a flag of 0, the first press adds 20 coins and leaves the flag at 10; later presses
    // open the link but add nothing.
    if (flag < 10) {
        coinSistem::coin += 20;
        coinSistem::Kaydetcoin();
    }
    flag = 10;
    save();
    Guncelle();
}

void extrarewards::Guncelle() {
    if (facebookreward >= 10) aldi1->SetActive(true);
    if (youtubereward >= 10) aldi2->SetActive(true);
    if (googleplayreward >= 10) aldi3->SetActive(true);
    if (discordreward >= 10) aldi4->SetActive(true);
}

}  // namespace game
