#include "game/menu/swiper.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {

void swiper::Reflect(eng::Reflector<swiper>& r) {
    r.field("cam", &swiper::cam)
        .state("rotX", &swiper::rotX)
        .state("rotY", &swiper::rotY)
        .field("rotSpeed", &swiper::rotSpeed)
        .field("dir", &swiper::dir);
}

void swiper::OnStart() {
    // Read back as 0–360; pitch is kept signed so the clamp means up and down.
    const glm::vec3 e = cam->localEulerAngles();
    rotX = e.x > 180 ? e.x - 360 : e.x;
    rotY = e.y;
}

void swiper::OnPhysicsStep() {
    const float step = eng::Time::fixedDelta;
    // The mouse held down drags like a finger, for desktop players.
    for (const eng::Pointer& touch : eng::Input::pointers()) {
        switch (touch.phase) {
            case eng::PointerPhase::Began:
                initTouch = touch;
                break;
            case eng::PointerPhase::Moved: {
                if (!initTouch) initTouch = touch;  // a drag that began before this scene
                const float dx = initTouch->position.x - touch.position.x;
                // Screen y runs downwards here: a finger above its start has moved up.
                const float dy = touch.position.y - initTouch->position.y;
                rotX = std::clamp(rotX - dy * step * rotSpeed * dir, -80.0f, 80.0f);
                rotY += dx * step * rotSpeed * dir;
                cam->SetLocalEulerAngles({rotX, rotY, 0});
                break;
            }
            case eng::PointerPhase::Stationary:
                break;
            case eng::PointerPhase::Ended:
                initTouch.reset();
                break;
        }
    }
}

}  // namespace game
