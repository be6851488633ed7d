#pragma once
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The model viewer's camera rig: "Vertical" moves it up and down, A and D orbit it around
/// `target`, the wheel zooms the main camera.
class CameraController : public eng::Component {
public:
    float cameraSpeed = 1.5f;
    float rotationSpeed = 30.0f;  ///< degrees per second
    float zoomSpeed = 0;          ///< field-of-view degrees per wheel notch
    eng::Ref<eng::Transform> target;
    eng::Ref<eng::Camera> mainCam;  ///< found when the component starts

    static void Reflect(eng::Reflector<CameraController>& r);

    void OnStart();
    void OnFrame();
};

}  // namespace game
