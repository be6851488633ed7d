#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// A small state machine driven by bool parameters and triggers. The renderer does not read
/// it: the game component that drives it publishes the figure's pose in an eng::FigurePose.
///
/// Scene form ("controller"):
///   {"parameters": {"IsWalking": false}, "triggers": ["die"],
///    "states": ["Idle", "Walk", "Die"], "default": "Idle",
///    "transitions": [{"from": "Idle", "to": "Walk", "when": {"IsWalking": true}},
///                    {"from": "any", "to": "Die", "trigger": "die"},
///                    {"from": "Die", "to": "Idle", "after": 2.5}]}
/// A transition fires when all its `when` parameters match, its trigger (if any) is set and
/// `after` seconds (if any) have passed in the state; the trigger is then used up.
class Animator : public Component {
public:
    struct Transition {
        std::string from;  ///< a state, or "any"
        std::string to;
        std::map<std::string, bool> when;
        std::string trigger;
        float after = -1;  ///< seconds in the state; < 0 when not timed
    };
    struct Controller {
        std::map<std::string, bool> parameters;  ///< with their initial values
        std::set<std::string> triggers;
        std::vector<std::string> states;
        std::string defaultState;
        std::vector<Transition> transitions;

        static bool FromJson(const nlohmann::json& j, Controller& out, std::string& error);
        nlohmann::json ToJson() const;
    };

    static void Reflect(Reflector<Animator>& r);
    void OnFrame();

    /// Sets a bool parameter; an unknown name logs a warning.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Sets a trigger until a transition uses it; an unknown name logs a warning.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return setTriggers_.count(name) > 0; }
    /// Times the trigger was set since this animator was loaded (with its scene).
    int TriggerCount(const std::string& name) const {
        auto it = triggerCounts_.find(name);
        return it == triggerCounts_.end() ? 0 : it->second;
    }

    /// The current state ("" without a controller).
    const std::string& state() const { return state_; }
    /// Seconds of scaled time in the current state.
    float stateTime() const { return stateTime_; }
    const Controller& controller() const { return controller_; }
    void SetController(Controller c);

    /// Advances the state clock and follows due transitions.
    void Advance(float seconds);

private:
    void Evaluate();

    Controller controller_;
    std::map<std::string, bool> values_;
    std::set<std::string> setTriggers_;
    std::map<std::string, int> triggerCounts_;
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace eng
