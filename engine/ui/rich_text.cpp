/*
 * Registers a markup label's fields by name and strips the tags from its string. Stripping is one
 * pass that jumps from a tag's '<' to its '>' and copies everything else.
 */
#include "engine/ui/rich_text.h"

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace eng {

void RichText::Reflect(Reflector<RichText>& r) {
    r.field("text", &RichText::text)
        .field("color", &RichText::color)
        .field("fontSize", &RichText::fontSize)
        .field("alignment", &RichText::alignment, TextAlignments())
        .field("raycastTarget", &RichText::raycastTarget);
}

std::string RichText::plainText() const {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            // Only known-looking tags are markup; a lone '<' is text.
            if (close != std::string::npos && close > i + 1) {
                // The letter after '<' or '</' decides. In "a < b <b>c</b>" the first '<' is
                // followed by a space and stays, giving "a < b c"; "</>" yields '\0' and stays
                // too.
                const char c =
                    text[i + 1] == '/' ? (close > i + 2 ? text[i + 2] : '\0') : text[i + 1];
                if (c == 'b' || c == 'i' || c == 's' || c == 'u' || c == 'c') {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace eng
