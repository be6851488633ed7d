#pragma once
#include <glm/glm.hpp>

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

/// The eye the scene is seen through; it looks along its object's forward axis.
/// The main camera, which the frame is drawn from, is the first enabled one on an object
/// active in the hierarchy, in scene order.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.05f;     ///< metres
    float farClip = 200.0f;     ///< metres
    /// Parallel projection (a level's map seen from above) instead of perspective; not set by
    /// scene files.
    bool orthographic = false;
    float orthographicSize = 10.0f;  ///< half the view's height in metres, when orthographic

    /// The ray from the eye through a screen point (pixels, origin top left).
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;

    /// The main camera of `scene`; null when there is none.
    static Camera* Main(Scene& scene);
    /// The main camera of the running scene; null when there is none.
    static Camera* Main();
};

}  // namespace eng
