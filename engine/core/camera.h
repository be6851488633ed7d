#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"

namespace eng {

/// The screen the game draws to, in pixels. Headless runs use 1280×720.
struct Screen {
    inline static int width = 1280;
    inline static int height = 720;
};

/// A ray in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
};

/// How far a shake moves the view off its object's transform, in the camera's own axes.
struct ViewShake {
    glm::vec3 offset{0.0f};   ///< metres, (right, up, forward)
    glm::vec3 degrees{0.0f};  ///< pitch, yaw, roll
    bool moved() const { return offset != glm::vec3(0.0f) || degrees != glm::vec3(0.0f); }
};

/// The eye the scene is seen through; it looks along its object's forward axis.
/// The main camera, which the frame is drawn from, is the first enabled one on an object
/// active in the hierarchy, in scene order.
///
/// While an Animator on the same object is in the state `shakeState`, the view (not the
/// transform, so aim, taps and ray casts stay where the player points) shakes: hard at once,
/// dying away over the state's timed exit, or over about a second when it has none.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.05f;     ///< metres
    float farClip = 200.0f;     ///< metres
    /// Parallel projection (a level's map seen from above) instead of perspective; not set by
    /// scene files.
    bool orthographic = false;
    float orthographicSize = 10.0f;  ///< half the view's height in metres, when orthographic
    std::string shakeState = "Shake";
    float shakeMetres = 0.05f;  ///< how far the eye moves at the shake's height, at least 0
    float shakeDegrees = 2.5f;  ///< how far the view tilts and rolls at its height, at least 0

    /// The ray from the eye through a screen point (pixels, origin top left).
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    /// World to eye, with this frame's shake.
    glm::mat4 View() const;
    /// This frame's shake; none outside the shake state.
    ViewShake Shake() const;
    /// The shake `seconds` into a state that lasts `duration` seconds (<= 0: no timed exit).
    static ViewShake ShakeAt(float seconds, float duration, float metres, float degrees);
    glm::mat4 Projection(float aspect) const;

    /// The main camera of `scene`; null when there is none.
    static Camera* Main(Scene& scene);
    /// The main camera of the running scene; null when there is none.
    static Camera* Main();
};

}  // namespace eng
