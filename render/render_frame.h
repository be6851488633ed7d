#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/color.h"
#include "render/static_batches.h"

namespace eng {
class Visual;
}

namespace render {

inline glm::vec3 Rgb(const eng::Color& c) { return {c.r, c.g, c.b}; }
/// A light's colour in the shader's linear terms (the ambient is a light level, used as is).
inline glm::vec3 LinearRgb(const eng::Color& c) { return Rgb(c) * Rgb(c); }
inline glm::vec4 Rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

/// The most lamps one surface adds up.
constexpr int kMaxLamps = 8;

/// What a draw's shader does; each combination in use is compiled once.
enum Feature : unsigned {
    kEmissive = 1u << 0,    ///< self-lit: no lighting at all
    kTextured = 1u << 1,    ///< a picture or text with see-through parts
    kMaterial = 1u << 2,    ///< a material's colour texture
    kRelief = 1u << 3,      ///< and its relief, from the height in its alpha
    kSpot = 1u << 4,        ///< inside the flashlight's beam
    kSpill = 1u << 5,       ///< within the flashlight's reach, outside the beam
    kShadow = 1u << 6,      ///< the beam casts a shadow
    kSoftShadow = 1u << 7,  ///< with several samples
    kSpecular = 1u << 8,    ///< the beam's highlight on glossy surfaces
    kScreenFx = 1u << 9,    ///< grain and vignette drawn with the scene
    kInstanced = 1u << 10,  ///< a batch of still scenery, one copy per member
    kNormalMap = 1u << 11,  ///< the relief from the material's normal map instead
};
/// The number of lamps a shader adds up is part of its variant, from this bit on: a fixed
/// count is unrolled, where a loop over a uniform count costs a software rasterizer more
/// than the lamps themselves.
constexpr int kLampShift = 12;

/// A lamp that may light this frame, in the shader's terms.
struct Lamp {
    glm::vec3 pos, color;
    float range, score;
};

/// What the frame's shaders share: camera, fog, flashlight, shadow, screen effects.
struct FrameLight {
    glm::mat4 viewProj{1.0f}, shadowMat{0.0f};
    glm::vec3 eye{0.0f}, ambient{0.0f}, fogColor{0.0f};
    float fogDensity = 0.0f, drawDistance = 0.0f;
    glm::vec3 spotPos{0.0f}, spotDir{0.0f}, spotRight{0.0f}, spotUp{0.0f}, spotColor{0.0f};
    glm::vec3 spotCone{0.0f};
    float shadowTexel = 0.0f, grain = 0.0f, grainSeed = 0.0f;
    glm::vec2 viewport{1.0f};
};

/// How far a figure is into each of its movements, as it is drawn.
struct Stance {
    float phase = 0.0f;   ///< of the stride, radians
    float amount = 0.0f;  ///< 0 standing .. 1 walking or running
    float run = 0.0f;     ///< 0 walking .. 1 running
    float scream = 0.0f;  ///< 0 .. 1 into the scream pose
    float idle = 0.0f;    ///< seconds, for the standing sway
};

/// One thing to draw: a visual, or a run of a batch's copies.
struct DrawItem {
    const eng::Visual* visual;
    glm::mat4 world;
    glm::vec3 centre;  ///< of a sphere around everything it draws
    float radius;
    float distance;  ///< from the eye to `centre`
    bool transparent;
    bool inView;        ///< else it is only there to cast the beam's shadow
    bool caster;        ///< stands in the beam, so it goes into the shadow map
    unsigned spot = 0;  ///< kSpot, kSpill or 0: how the flashlight reaches it
    int lampCount = 0;
    std::array<uint8_t, kMaxLamps> lamps{};       ///< indices into the frame's lamps
    const StaticBatches::Batch* batch = nullptr;  ///< a batch of still scenery, else `visual`
    int first = 0, count = 1;  ///< the batch's copies in view it draws; 1 for a visual
    bool lampsChosen = false;  ///< `lamps` were chosen for its copies, one by one
    /// Figures: indices into the frame's stances for the colour pass and the shadow map
    /// (which is drawn before the figure's movement is brought up to this frame); -1 none.
    int stance = -1, shadowStance = -1;
};

/// What the last frame drew.
struct DrawStats {
    int drawn = 0;
    int culled = 0;
    int batched = 0;  ///< of `drawn`, how many came in batches of still scenery
    int lights = 0;
    bool flashlight = false;
    bool shadowed = false;      ///< the flashlight cast a shadow map this frame
    float beam = 0.0f;          ///< the flashlight's strength, 0 dead .. 1 full charge
    float staticAmount = 0.0f;  ///< screen static (the creature near, a glitch), 0 .. 1
};

/// Everything one frame draws, gathered from the scene before any pass runs; the passes draw
/// from it and read the scene no further than the visuals it points at.
struct RenderFrame {
    int64_t number = 0;
    bool hasView = false;  ///< a scene and a camera: else only the background
    eng::Color background{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 eye{0.0f};
    FrameLight light;
    std::vector<Lamp> lamps;  ///< nearest first
    std::vector<DrawItem> items;
    /// The items in view: opaque near to far, see-through far to near.
    std::vector<const DrawItem*> opaque, blended;
    std::vector<Stance> stances;
    float glitch = 0.0f;  ///< the strongest glitch overlay shown
    /// What every draw adds (shadow, screen effects).
    unsigned features = 0;
    int shadowSize = 0;         ///< of the beam's shadow map; 0 when it casts none
    int width = 0, height = 0;  ///< the window's
    int w = 0, h = 0;           ///< the scene's picture: the window's or the quality's scaled size
    bool direct = false;        ///< drawn straight into the window, with no screen pass after
    bool screenPass = false;    ///< the screen pass adds static over the scene's target
    DrawStats stats;
};

}  // namespace render
