#pragma once
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// The nine alignments of a text in its rect.
inline const std::vector<std::string>& TextAlignments() {
    static const std::vector<std::string> names{"topLeft",    "top",    "topRight",
                                                "left",       "center", "right",
                                                "bottomLeft", "bottom", "bottomRight"};
    return names;
}

/// A plain UI label drawn in its object's rect.
class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 24.0f;            ///< canvas units
    std::string alignment = "center";  ///< one of TextAlignments()
    /// Texts let presses through to what is behind unless set.
    bool raycastTarget = false;

    static void Reflect(Reflector<Text>& r);
};

}  // namespace eng
