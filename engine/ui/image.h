#pragma once
#include <algorithm>
#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// A coloured rectangle or picture in its object's rect; meters use the fill.
class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    PictureName sprite;  ///< empty: a flat colour
    /// How the fill cuts the image: "none" (always whole), "horizontal", "vertical", "radial".
    std::string fillMethod = "none";
    /// Where the fill starts: "left", "right", "bottom", "top" (radial: from the top, clockwise).
    std::string fillOrigin = "left";
    /// Presses on the image stop here (panels block what is behind them).
    bool raycastTarget = true;

    static void Reflect(Reflector<Image>& r);

    /// 0 to 1, whatever is set.
    float fillAmount() const { return std::clamp(fill_, 0.0f, 1.0f); }
    void SetFillAmount(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fill_ = 1.0f;
};

}  // namespace eng
