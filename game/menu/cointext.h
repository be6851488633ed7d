#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/text.h"

namespace eng {
struct Culture;
}  // namespace eng

namespace game {

/// Shows the coin balance in two places of the menu, with the culture's group separators.
class cointext : public eng::Component {
public:
    eng::Ref<eng::Text> coinyazi;
    eng::Ref<eng::Text> coinyazi2;

    static void Reflect(eng::Reflector<cointext>& r);

    void OnStart();
    void OnFrame();

private:
    std::string shown_;
    float shownCoin_ = 0;
    const eng::Culture* shownCulture_ = nullptr;
};

}  // namespace game
