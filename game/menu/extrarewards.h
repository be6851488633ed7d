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

    inline static float facebookreward = 0;  ///< "facebook"
    using facebookrewardKaydi = eng::Saved<&facebookreward, "facebook">;
    static constexpr auto Yuklefacebook = facebookrewardKaydi::Load,
                          Kaydetfacebook = facebookrewardKaydi::Save;
    inline static float youtubereward = 0;  ///< "youtube"
    using youtuberewardKaydi = eng::Saved<&youtubereward, "youtube">;
    static constexpr auto Yukleyoutube = youtuberewardKaydi::Load,
                          Kaydetyoutube = youtuberewardKaydi::Save;
    inline static float googleplayreward = 0;  ///< "googleplay"
    using googleplayrewardKaydi = eng::Saved<&googleplayreward, "googleplay">;
    static constexpr auto Yuklegoogleplay = googleplayrewardKaydi::Load,
                          Kaydetgoogleplay = googleplayrewardKaydi::Save;
    inline static float discordreward = 0;  ///< "discord"
    using discordrewardKaydi = eng::Saved<&discordreward, "discord">;
    static constexpr auto Yuklediscord = discordrewardKaydi::Load,
                          Kaydetdiscord = discordrewardKaydi::Save;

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
