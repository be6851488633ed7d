/*
 * Registers a plain label's fields by name, passing TextAlignments() along as the list of names
 * for the alignment.
 */
#include "engine/ui/text.h"

#include "engine/scene/reflect.h"

namespace eng {

void Text::Reflect(Reflector<Text>& r) {
    r.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment, TextAlignments())
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace eng
