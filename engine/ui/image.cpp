/*
 * Binds Image's fields and its SetFillAmount handler to string names through the Reflector.
 */
#include "engine/ui/image.h"

#include "engine/scene/reflect.h"

namespace eng {

void Image::Reflect(Reflector<Image>& r) {
    // The fill binds straight to fill_, bypassing SetFillAmount's clamp; fillAmount() clamps on
    // reading.
    r.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fill_)
        .range(0, 1)
        .field("fillMethod", &Image::fillMethod, {"none", "horizontal", "vertical", "radial"})
        .field("fillOrigin", &Image::fillOrigin, {"left", "right", "bottom", "top"})
        .field("raycastTarget", &Image::raycastTarget)
        .handler("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
