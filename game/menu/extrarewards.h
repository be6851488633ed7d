#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// One-time rewards for opening four outside links; a flag of 10 or more means taken.
class extrarewards : public eng::Component {
public:
    inline static float facebookreward = 0;    ///< "facebook"
    inline static float youtubereward = 0;     ///< "youtube"
    inline static float googleplayreward = 0;  ///< "googleplay"
    inline static float discordreward = 0;     ///< "discord"

    static void Yuklefacebook();
    static void Yukleyoutube();
    static void Yuklegoogleplay();
    static void Yuklediscord();
    static void Kaydetfacebook();
    static void Kaydetyoutube();
    static void Kaydetgoogleplay();
    static void Kaydetdiscord();

    static void Reflect(eng::Reflector<extrarewards>& r);
};

}  // namespace game
