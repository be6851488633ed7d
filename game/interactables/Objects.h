#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The task-list panel: up, with the game running, when the level begins; opened again from
/// its button, it stops the game until it is closed.
class Objects : public eng::Component {
public:
    eng::Ref<eng::Object> gorevlerobject;

    void OnStart();

    void GorevlerAc();
    void GorevlerClose();

    static void Reflect(eng::Reflector<Objects>& r);
};

}  // namespace game
