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
    return "box";
}

bool Visual::ParseKind(const std::string& name, Kind& out) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"box", Kind::Box},       {"plane", Kind::Plane},
        {"figure", Kind::Figure}, {"billboard", Kind::Billboard},
        {"text", Kind::Text},     {"light", Kind::Light}};
    for (auto& [n, k] : kinds)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

}  // namespace eng
