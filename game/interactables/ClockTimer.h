#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class DigitalClock;
class AnalogClock;
}  // namespace eng

namespace game {

/// Sets up the clocks under it (digital, analogue or both) with a starting time, a speed and
/// a direction, whenever it is enabled.
class ClockTimer : public eng::Component {
public:
    int32_t initialHoursValue = 0;
    int32_t initialMinutesValue = 0;
    int32_t initialSecondsValue = 0;
    /// 1 = real time; a change takes effect on the digital clock at once.
    float clockSpeed = 1.0f;
    /// The digital clock's separator blinks.
    bool pointFlicker = true;
    /// The clocks run backwards.
    bool reverse = false;
    /// Found among its own object and children.
    eng::Ref<eng::DigitalClock> digitalClock;
    eng::Ref<eng::AnalogClock> analogicClock;

    void OnEnable();
    void OnFrame();

    static void Reflect(eng::Reflector<ClockTimer>& r);

private:
    void SetUp();
};

}  // namespace game
