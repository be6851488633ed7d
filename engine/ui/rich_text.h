#pragma once
#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// A label whose text carries markup tags: <b>, <i>, <s> (struck through), <u>,
/// <color=#rrggbb>, <size=n>, each closed by </tag>.
class RichText : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 24.0f;
    std::string alignment = "topLeft";
    bool raycastTarget = false;

    static void Reflect(Reflector<RichText>& r);
    /// The text without its tags, as the player reads it.
    std::string plainText() const;
};

}  // namespace eng
