#pragma once
// Canvas objects as the tests build them by hand.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"

namespace test_support {

struct TouchRig {
    eng::Joystick& joystick;
    eng::LookField& look;
};

/// An object under `parent` whose rectangle of `size` is centred `centre` from the lower left.
inline eng::Object& AddWidget(eng::Scene& s, eng::Object* parent, const std::string& name,
                              glm::vec2 centre, glm::vec2 size) {
    eng::Object& o = s.CreateObject(name, parent);
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.offset = centre;
    rt.size = size;
    return o;
}

/// The controls of a 1280×720 screen under `parent`: a "Joystick" 200 px wide at the lower
/// left (with a 60 px "Handle" when `handle`), its "Footstep" under `canvas`, and a "Look"
/// field over the right half.
inline TouchRig AddTouchControls(eng::Scene& s, eng::Object& canvas, eng::Object& parent,
                                 bool handle) {
    eng::Object& stick = s.CreateObject("Joystick", &parent);
    auto& area = stick.AddComponent<eng::RectTransform>();
    area.anchorMin = area.anchorMax = {0, 1};
    area.offset = {200, -200};
    area.size = {200, 200};
    eng::Object* knob = handle ? &s.CreateObject("Handle", &stick) : nullptr;
    if (knob) knob->AddComponent<eng::RectTransform>().size = {60, 60};
    auto& joystick = stick.AddComponent<eng::Joystick>();
    if (knob) joystick.handle.Reset(knob->GetComponent<eng::RectTransform>());
    joystick.footstep.Reset(&s.CreateObject("Footstep", &canvas));
    eng::Object& look = s.CreateObject("Look", &parent);
    auto& lookArea = look.AddComponent<eng::RectTransform>();
    lookArea.anchorMin = {0.5f, 0};
    lookArea.anchorMax = {1, 1};
    lookArea.size = {0, 0};
    return {joystick, look.AddComponent<eng::LookField>()};
}

}  // namespace test_support
