#pragma once
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// One-time rewards for opening four outside links; a flag of 10 or more means taken.
class extrarewards : public eng::Component {
public:
    using ObjRef = eng::Ref<eng::Object>;

    ObjRef aldi1;  ///< taken mark of the social-network page
    ObjRef aldi2;  ///< of the video channel
    ObjRef aldi3;  ///< of the developer page
    ObjRef aldi4;  ///< of the community chat

    ENG_SAVE_KEY(float, facebookreward, Yuklefacebook, Kaydetfacebook,
                 {.key = "facebook",
                  .min = 0,
                  .max = 10,
                  .meaning = "Reward for opening the maker's social-network page taken (10)."});
    ENG_SAVE_KEY(float, youtubereward, Yukleyoutube, Kaydetyoutube,
                 {.key = "youtube",
                  .min = 0,
                  .max = 10,
                  .meaning = "Reward for opening the maker's video channel taken (10)."});
    ENG_SAVE_KEY(float, googleplayreward, Yuklegoogleplay, Kaydetgoogleplay,
                 {.key = "googleplay",
                  .min = 0,
                  .max = 10,
                  .meaning = "Reward for opening the maker's developer page taken (10)."});
    ENG_SAVE_KEY(float, discordreward, Yuklediscord, Kaydetdiscord,
                 {.key = "discord",
                  .min = 0,
                  .max = 10,
                  .meaning = "Reward for opening the community-chat invite taken (10)."});
    using Saves = eng::SaveKeyList<facebookrewardKey, youtuberewardKey, googleplayrewardKey,
                                   discordrewardKey>;

    static void Reflect(eng::Reflector<extrarewards>& r);

    void OnStart();

    void Odul1();  ///< the maker's social-network page
    void Odul2();  ///< the maker's video channel
    void Odul3();  ///< the maker's developer page in the app store
    void Odul4();  ///< the invite to the game's community chat
    /// Shows the marks of the links already rewarded; never hides one.
    void Guncelle();

private:
    void Odul(const char* link, float& flag, void (*save)());
};

}  // namespace game
