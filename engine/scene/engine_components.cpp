/*
 * Registers the engine's component classes under the names scene files use, and describes the
 * fields of those whose classes do not do it themselves. Each Reflect function lists a class's
 * fields with their units and limits, and RegisterEngineComponents hands it to the registry
 * together with the name. Most fields are plain member pointers. Values that must come from a
 * fixed list, and the read-only clock time, use custom pairs instead: one function that loads from
 * JSON and one that writes it.
 */
#include "engine/scene/engine_components.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/free_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/clock_display.h"
#include "engine/scene/reflect.h"
#include "engine/scene/visual.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"

namespace eng {
namespace {

// Classes below the scene layer keep their reflection here, so core/ and ui/rect stay free of it.
void ReflectCamera(Reflector<Camera>& r) {
    // A unit or a limit applies to the field declared just before it in the chain, so a new field
    // must not be put between a field and its modifiers.
    r.field("fieldOfView", &Camera::fieldOfView)
        .unit("degrees")
        .field("nearClip", &Camera::nearClip)
        .unit("m")
        .field("farClip", &Camera::farClip)
        .unit("m")
        .field("shakeState", &Camera::shakeState)
        .field("shakeMetres", &Camera::shakeMetres)
        .atLeast(0)
        .unit("m")
        .field("shakeDegrees", &Camera::shakeDegrees)
        .atLeast(0)
        .unit("degrees");
}

// Only the sort order is reflected, so it is the one Canvas value a scene file can set through
// this description.
void ReflectCanvas(Reflector<Canvas>& r) { r.field("sortOrder", &Canvas::sortOrder); }

void ReflectRectTransform(Reflector<RectTransform>& r) {
    // These four values place the rectangle; none has a limit here, so negative offsets and sizes
    // are accepted as written.
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("offset", &RectTransform::offset)
        .field("size", &RectTransform::size);
}

void ReflectGlitchOverlay(Reflector<GlitchOverlay>& r) {
    // The range includes both ends, so 0 and 1 are both allowed.
    r.field("strength", &GlitchOverlay::strength).range(0, 1);
}

// True, with `out` set, when `j` is one of `names` (or "", for none).
bool OneOf(const json& j, const std::vector<std::string>& names, std::string& out) {
    // On failure `out` keeps its old value, so a refused name leaves the component as it was and
    // the caller only has to report it.
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    // The empty string skips the list search, which lets a scene clear a name that was set
    // earlier.
    if (!s.empty() && std::find(names.begin(), names.end(), s) == names.end()) return false;
    out = s;
    return true;
}

// Tells which of the two keys, "model" or "furniture", a stored name is written under, since both
// share one member of Visual.
bool IsFurniture(const std::string& model) {
    const auto& f = Visual::Furniture();
    return std::find(f.begin(), f.end(), model) != f.end();
}

// Quotes the names and joins them with commas for an error message: the names a and b become "a",
// "b". An empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

void ReflectVisual(Reflector<Visual>& r) {
    // The kind is an enum in the component but a word in the file, so it goes through ParseKind on
    // loading and KindName on saving. A new kind also has to be added to the description and the
    // error text here, which spell out the words by hand.
    r.custom(
         "kind", "one of \"box\" \"plane\" \"figure\" \"billboard\" \"text\" \"light\"",
         [](Visual& v, const json& j, FieldContext& ctx) {
             // The type test comes first because get<std::string>() throws on a JSON value that is
             // not a string.
             if (!j.is_string() || !Visual::ParseKind(j.get<std::string>(), v.kind))
                 ctx.Error(
                     "expected one of \"box\", \"plane\", \"figure\", \"billboard\", \"text\", "
                     "\"light\", found " +
                     detail::Describe(j));
         },
         [](const Visual& v) { return json(Visual::KindName(v.kind)); })
        .field("color", &Visual::color)
        .field("size", &Visual::size)
        .field("style", &Visual::style)
        .field("text", &Visual::text)
        .field("range", &Visual::range)
        .field("intensity", &Visual::intensity)
        .field("emissive", &Visual::emissive)
        .custom(
            "material", "a material name",
            [](Visual& v, const json& j, FieldContext& ctx) {
                // OneOf has already stored the name when it returns true; only a refusal goes on
                // to the error.
                if (OneOf(j, Visual::Materials(), v.material)) return;
                ctx.Error("expected one of " + Listed(Visual::Materials()) + ", found " +
                          detail::Describe(j));
            },
            [](const Visual& v) { return json(v.material); })
        .custom(
            "model", "a model name",
            [](Visual& v, const json& j, FieldContext& ctx) {
                // Loads into the same member as "furniture" below. If a scene gives both keys, the
                // one loaded last decides, even when it is an empty string.
                if (OneOf(j, Visual::Models(), v.model)) return;
                ctx.Error("expected one of " + Listed(Visual::Models()) + ", found " +
                          detail::Describe(j));
            },
            [](const Visual& v) { return json(IsFurniture(v.model) ? "" : v.model); })
        .custom(
            "furniture", "a furniture name",
            [](Visual& v, const json& j, FieldContext& ctx) {
                // Checked against the furniture list only, but stored in `model`; the two writers
                // use IsFurniture to tell the names apart. A furniture name is written under
                // "furniture" with "model" empty, and another name the other way round.
                if (OneOf(j, Visual::Furniture(), v.model)) return;
                ctx.Error("expected one of " + Listed(Visual::Furniture()) + ", found " +
                          detail::Describe(j));
            },
            [](const Visual& v) { return json(IsFurniture(v.model) ? v.model : ""); })
        .field("flicker", &Visual::flicker)
        .field("charge", &Visual::charge)
        .field("chargeFull", &Visual::chargeFull);
}

// The time a clock shows: scripts read it, nothing sets it but the clock's own operations.
template <class C>
void ClockTime(Reflector<C>& r) {
    // Shared by both clock types, which need only a time() method. Marking the field as state
    // keeps it out of SettableFieldNames, so it is not suggested as a key a scene may set.
    r.custom(
         "time", "seconds",
         [](C&, const json&, FieldContext& ctx) {
             // Loading reports an error and leaves the clock untouched; the starting point is set
             // through "startTime" instead.
             ctx.Error("time is the clock's own; it is read-only");
         },
         [](const C& c) { return json(c.time()); })
        .state();
}

void ReflectDigitalClock(Reflector<DigitalClock>& r) {
    // The display parts are optional, so a clock may, for instance, leave out its seconds. The
    // speed may be 0 but not negative; running backwards has its own "reverse" field.
    r.field("hours", &DigitalClock::hours)
        .optional()
        .field("minutes", &DigitalClock::minutes)
        .optional()
        .field("seconds", &DigitalClock::seconds)
        .optional()
        .field("separators", &DigitalClock::separators)
        .optional()
        .field("speed", &DigitalClock::speed)
        .atLeast(0)
        .unit("clock s/s")
        .field("reverse", &DigitalClock::reverse)
        .field("blink", &DigitalClock::blink)
        .field("startTime", &DigitalClock::startTime);
    // Comes after the chain above because ClockTime adds its field to the same reflector in a call
    // of its own.
    ClockTime(r);
}

void ReflectAnalogClock(Reflector<AnalogClock>& r) {
    // Each hand is optional, so a clock face may go without a second hand.
    r.field("hourHand", &AnalogClock::hourHand)
        .optional()
        .field("minuteHand", &AnalogClock::minuteHand)
        .optional()
        .field("secondHand", &AnalogClock::secondHand)
        .optional()
        .field("speed", &AnalogClock::speed)
        .atLeast(0)
        .unit("clock s/s")
        .field("startTime", &AnalogClock::startTime);
    ClockTime(r);
}

}  // namespace

void RegisterEngineComponents() {
    // RegisterWith takes the description from a function above, while Register is given only the
    // type and its name. The names are what scene files write, so changing one breaks the files
    // that use it.
    Registry& r = Registry::Get();
    r.RegisterWith<Camera>("Camera", ReflectCamera);
    r.RegisterWith<Canvas>("Canvas", ReflectCanvas);
    r.RegisterWith<RectTransform>("RectTransform", ReflectRectTransform);
    r.RegisterWith<Visual>("Visual", ReflectVisual);
    r.RegisterWith<GlitchOverlay>("GlitchOverlay", ReflectGlitchOverlay);
    r.Register<Text>("Text");
    r.Register<RichText>("RichText");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<Scrollbar>("Scrollbar");
    r.Register<ScrollView>("ScrollView");
    r.Register<Joystick>("Joystick");
    r.Register<LookField>("LookField");
    r.Register<TouchControls>("TouchControls");
    r.Register<FreeCamera>("FreeCamera");
    r.Register<AudioSource>("AudioSource");
    r.Register<Animation>("Animation");
    r.Register<Animator>("Animator");
    r.Register<NavAgent>("NavAgent");
    r.RegisterWith<DigitalClock>("DigitalClock", ReflectDigitalClock);
    r.RegisterWith<AnalogClock>("AnalogClock", ReflectAnalogClock);
}

}  // namespace eng
