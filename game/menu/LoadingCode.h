#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The loading screen: one random hint and one random picture each time it is shown.
class LoadingCode : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> loadingtexts;  ///< hint texts
    std::vector<eng::Ref<eng::Object>> loadingimgs;   ///< pictures

    /// The live loading screen; level starts reach it through this.
    inline static eng::Ref<LoadingCode> instance;

    static void Reflect(eng::Reflector<LoadingCode>& r);

    void OnLoad();
    void OnStart();

    /// Hides every hint and picture, then shows one random hint and one random picture.
    void LoadingSet();
};

}  // namespace game
