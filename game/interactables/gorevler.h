#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The task set's data for one level: the pieces found and the task sentence in each
/// language.
class gorevler : public eng::Component {
public:
    /// Pieces collected in this level; fresh with each loaded scene. The exit reads it.
    int32_t puzzlesayi = 0;
    /// The live task data.
    inline static eng::Ref<gorevler> instance;
    /// The task sentence, indexed by the language number (0 to 6).
    std::vector<std::string> gorevler_string;

    void OnLoad();

    static void Reflect(eng::Reflector<gorevler>& r);
};

}  // namespace game
