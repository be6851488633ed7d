#include "game/menu/extrarewards.h"

#include "engine/platform/prefs.h"

namespace game {

void extrarewards::Yuklefacebook() { facebookreward = eng::Prefs::GetFloat("facebook"); }
void extrarewards::Yukleyoutube() { youtubereward = eng::Prefs::GetFloat("youtube"); }
void extrarewards::Yuklegoogleplay() { googleplayreward = eng::Prefs::GetFloat("googleplay"); }
void extrarewards::Yuklediscord() { discordreward = eng::Prefs::GetFloat("discord"); }
void extrarewards::Kaydetfacebook() { eng::Prefs::SetFloat("facebook", facebookreward); }
void extrarewards::Kaydetyoutube() { eng::Prefs::SetFloat("youtube", youtubereward); }
void extrarewards::Kaydetgoogleplay() { eng::Prefs::SetFloat("googleplay", googleplayreward); }
void extrarewards::Kaydetdiscord() { eng::Prefs::SetFloat("discord", discordreward); }

void extrarewards::Reflect(eng::Reflector<extrarewards>& r) {
    r.statics("facebookreward", &facebookreward)
        .statics("youtubereward", &youtubereward)
        .statics("googleplayreward", &googleplayreward)
        .statics("discordreward", &discordreward)
        .handler("Yuklefacebook", &Yuklefacebook)
        .handler("Yukleyoutube", &Yukleyoutube)
        .handler("Yuklegoogleplay", &Yuklegoogleplay)
        .handler("Yuklediscord", &Yuklediscord)
        .handler("Kaydetfacebook", &Kaydetfacebook)
        .handler("Kaydetyoutube", &Kaydetyoutube)
        .handler("Kaydetgoogleplay", &Kaydetgoogleplay)
        .handler("Kaydetdiscord", &Kaydetdiscord);
}

}  // namespace game
