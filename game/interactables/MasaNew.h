#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
}

namespace game {
/// The delivery table of the maze: each tap within reach places one held key as a vase, or,
/// with no key held, the broom.
class MasaNew : public eng::Component {
public:
    /// The player is within reach this frame.
    bool can_Pressable = false;
    eng::Ref<eng::Transform> karakter;
    /// Reach distance, world units.
    float mesafe = 3.0f;
    int32_t vasecount = 0;
    int32_t broomcount = 0;
    eng::Ref<eng::Text> vase_texts;
    eng::Ref<eng::Text> broom_text;
    /// The table's vase models, shown one by one in order.
    std::vector<eng::Ref<eng::Object>> vases;
    /// Task markers: [0] for the vases, [1] for the broom.
    std::vector<eng::Ref<eng::Object>> Uiler;
    eng::Ref<eng::Object> broom;
    /// The live table.
    inline static eng::Ref<MasaNew> instance;

    /// Vase slots on the table.
    static constexpr int32_t slots = 7;

    void OnLoad();
    void OnStart();
    void OnFrame();
    void OnTap();

    /// Shows the vase of the latest delivery.
    void AddVases();
    /// Shows the broom on the table.
    void AddBrooms();
    /// Redraws the HUD counts and hides finished task markers.
    void GuncelleTexts();

    static void Reflect(eng::Reflector<MasaNew>& r);
};

}  // namespace game
