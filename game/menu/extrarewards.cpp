#include "game/menu/extrarewards.h"

#include "engine/platform/prefs.h"

namespace game {

void extrarewards::Reflect(eng::Reflector<extrarewards>& r) {
    r.saved<facebookrewardKaydi>("facebookreward", "Yuklefacebook", "Kaydetfacebook",
                                 "Reward for opening the maker's social-network page taken (10).")
        .saved<youtuberewardKaydi>("youtubereward", "Yukleyoutube", "Kaydetyoutube",
                                   "Reward for opening the maker's video channel taken (10).")
        .saved<googleplayrewardKaydi>("googleplayreward", "Yuklegoogleplay", "Kaydetgoogleplay",
                                      "Reward for opening the maker's developer page taken (10).")
        .saved<discordrewardKaydi>("discordreward", "Yuklediscord", "Kaydetdiscord",
                                   "Reward for opening the community-chat invite taken (10).");
}

}  // namespace game
