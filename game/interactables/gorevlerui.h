#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class RichText;
}  // namespace eng

namespace game {

/// The task-list text: the task sentence in the player's language and the pieces found.
class gorevlerui : public eng::Component {
public:
    eng::Ref<eng::RichText> gorevlertexts;
    /// The live task-list text.
    inline static eng::Ref<gorevlerui> instance;

    void OnLoad();
    void OnStart();

    /// Rewrites the task text, as "<sentence> 3/7".
    void GorevlerAyarla();

    static void Reflect(eng::Reflector<gorevlerui>& r);
};

}  // namespace game
