/*
 * Decides whether an object is drawn by searching it and its ancestors for an enabled marker,
 * unless touch is in use.
 */
#include "engine/ui/touch_controls.h"

#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace eng {

bool TouchControls::Drawn(const Object& object) {
    if (Input::touchInUse()) return true;
    // A disabled marker hides nothing, but the search goes on above it.
    for (const Object* o = &object; o; o = o->parent())
        if (const auto* marker = o->GetComponent<TouchControls>(); marker && marker->enabled)
            return false;
    return true;
}

void TouchControls::Reflect(Reflector<TouchControls>&) {}

}  // namespace eng
