/*
 * Converts a Visual's kind to and from its scene-file name, and supplies the fixed lists of
 * material, model and furniture names. The lists are function-local statics, built on first call
 * and returned by reference, so callers share one copy of each.
 */
#include "engine/scene/visual.h"

namespace eng {

const char* Visual::KindName(Kind k) {
    switch (k) {
        case Kind::Box:
            return "box";
        case Kind::Plane:
            return "plane";
        case Kind::Figure:
            return "figure";
        case Kind::Billboard:
            return "billboard";
        case Kind::Text:
            return "text";
        case Kind::Light:
            return "light";
    }
    // A Kind without a case above comes out as "box", so a new one needs both a case here and a
    // row in ParseKind.
    return "box";
}

bool Visual::ParseKind(const std::string& name, Kind& out) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"box", Kind::Box},       {"plane", Kind::Plane},
        {"figure", Kind::Figure}, {"billboard", Kind::Billboard},
        {"text", Kind::Text},     {"light", Kind::Light}};
    // Matching is exact, so "Box" fails, and a failed lookup leaves `out` unchanged.
    for (auto& [n, k] : kinds)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

const std::vector<std::string>& Visual::Materials() {
    static const std::vector<std::string> names{"brick", "plaster", "concrete",  "rock", "wood",
                                                "tiles", "metal",   "wallpaper", "soil", "grass"};
    return names;
}

const std::vector<std::string>& Visual::Models() {
    static const std::vector<std::string> names{
        "key",     "broom", "vase",   "table", "door",  "doorframe", "padlock", "cabinet",
        "battery", "can",   "puzzle", "bed",   "chair", "rock",      "lamp"};
    return names;
}

// Shares no name with Models(), so a name in `model` belongs to one list at most.
const std::vector<std::string>& Visual::Furniture() {
    static const std::vector<std::string> names{
        "hospitalbed", "nightstand", "bookcase",  "shelves", "morgue", "wheelchair", "desk",
        "counter",     "sofa",       "curtain",   "shroud",  "fridge", "stove",      "basin",
        "cupboard",    "bench",      "fireplace", "bathtub", "crate",  "coatrack",   "pantry"};
    return names;
}

}  // namespace eng
