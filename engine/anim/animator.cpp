/*
 * Loads an animator's state machine from JSON, writes it back, and runs it. Scene loading parses
 * into a separate Controller and checks its names before SetController installs it, which also
 * resets the live parameter values, the set triggers and the state clock. After that SetBool,
 * SetTrigger and the per-frame Advance all end in Evaluate, which follows the transitions.
 * controller_ stays the unchanged definition, while values_ and setTriggers_ hold what play has
 * altered.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace eng {

// Each failure uses the comma operator to fill error and return false in one statement. out is
// cleared first and may be half filled on failure, so use it only after true.
bool Animator::Controller::FromJson(const json& j, Controller& out, std::string& error) {
    out = {};
    if (!j.is_object()) return error = "expected a controller object", false;
    for (auto& [key, v] : j.items()) {
        if (key == "parameters") {
            if (!v.is_object()) return error = "parameters: expected {\"name\": bool}", false;
            for (auto& [n, b] : v.items()) {
                if (!b.is_boolean())
                    return error = "parameter \"" + n + "\": expected a bool", false;
                out.parameters[n] = b.get<bool>();
            }
        } else if (key == "triggers") {
            if (!v.is_array()) return error = "triggers: expected an array of names", false;
            for (auto& t : v) {
                if (!t.is_string()) return error = "triggers: expected an array of names", false;
                out.triggers.insert(t.get<std::string>());
            }
        } else if (key == "states") {
            if (!v.is_array()) return error = "states: expected an array of names", false;
            for (auto& s : v) {
                if (!s.is_string()) return error = "states: expected an array of names", false;
                out.states.push_back(s.get<std::string>());
            }
        } else if (key == "default") {
            if (!v.is_string()) return error = "default: expected a state name", false;
            out.defaultState = v.get<std::string>();
        } else if (key == "transitions") {
            if (!v.is_array()) return error = "transitions: expected an array", false;
            for (size_t i = 0; i < v.size(); ++i) {
                const json& t = v[i];
                const std::string at = "transition " + std::to_string(i) + ": ";
                if (!t.is_object() || !t.contains("to") || !t["to"].is_string())
                    return error = at + "expected {\"from\", \"to\", ...}", false;
                Transition tr;
                // A missing "from" leaves this default, so the transition applies in every state;
                // only "to" is required.
                tr.from = "any";
                tr.to = t["to"].get<std::string>();
                for (auto& [tk, tv] : t.items()) {
                    if (tk == "from" || tk == "to") {
                        if (!tv.is_string())
                            return error = at + tk + ": expected a state name, found " +
                                           detail::Describe(tv),
                                   false;
                        if (tk == "from") tr.from = tv.get<std::string>();
                    } else if (tk == "when") {
                        if (!tv.is_object())
                            return error = at + "when: expected {\"parameter\": bool}", false;
                        for (auto& [pn, pv] : tv.items()) {
                            if (!pv.is_boolean())
                                return error = at + "when \"" + pn + "\": expected a bool", false;
                            tr.when[pn] = pv.get<bool>();
                        }
                    } else if (tk == "trigger") {
                        if (!tv.is_string()) return error = at + "trigger: expected a name", false;
                        tr.trigger = tv.get<std::string>();
                    } else if (tk == "after") {
                        // Refusing negative numbers keeps values below 0 free to mean untimed, as
                        // the default of -1 does; 0 is allowed and is due at once.
                        if (!tv.is_number() || tv.get<float>() < 0)
                            return error = at + "after: expected seconds", false;
                        tr.after = tv.get<float>();
                    } else {
                        return error = at + "unknown key \"" + tk + "\"", false;
                    }
                }
                out.transitions.push_back(std::move(tr));
            }
        } else {
            return error = "unknown controller key \"" + key + "\"", false;
        }
    }
    // Names are checked only after the whole object is read, because the library iterates keys in
    // sorted order: "default" arrives before "states", and "transitions" before "triggers".
    auto known = [&](const std::string& s) {
        return std::find(out.states.begin(), out.states.end(), s) != out.states.end();
    };
    // Without a default the first state is used. With no states at all it stays empty, and then no
    // transition can pass the checks below, since its "to" is unknown.
    if (out.defaultState.empty() && !out.states.empty()) out.defaultState = out.states.front();
    if (!out.defaultState.empty() && !known(out.defaultState))
        return error = "default: unknown state \"" + out.defaultState + "\"", false;
    for (size_t i = 0; i < out.transitions.size(); ++i) {
        const auto& t = out.transitions[i];
        const std::string at = "transition " + std::to_string(i) + ": ";
        if (t.from != "any" && !known(t.from))
            return error = at + "unknown state \"" + t.from + "\"", false;
        if (!known(t.to)) return error = at + "unknown state \"" + t.to + "\"", false;
        for (auto& [p, _] : t.when)
            if (!out.parameters.count(p))
                return error = at + "unknown parameter \"" + p + "\"", false;
        if (!t.trigger.empty() && !out.triggers.count(t.trigger))
            return error = at + "unknown trigger \"" + t.trigger + "\"", false;
        if (t.when.empty() && t.trigger.empty() && t.after < 0)
            return error = at + "needs a condition (when, trigger or after)", false;
    }
    return true;
}

json Animator::Controller::ToJson() const {
    json tr = json::array();
    for (auto& t : transitions) {
        json o{{"from", t.from}, {"to", t.to}};
        // Unset conditions are left out so that the result reads back through FromJson, which
        // would refuse an untimed after of -1.
        if (!t.when.empty()) o["when"] = t.when;
        if (!t.trigger.empty()) o["trigger"] = t.trigger;
        if (t.after >= 0) o["after"] = t.after;
        tr.push_back(o);
    }
    return json{{"parameters", parameters},
                {"triggers", triggers},
                {"states", states},
                {"default", defaultState},
                {"transitions", tr}};
}

void Animator::Reflect(Reflector<Animator>& r) {
    r.custom(
        "controller", "animator controller",
        [](Animator& a, const json& j, FieldContext& ctx) {
            // Parsing into a local means a bad controller is reported while the animator keeps the
            // one it has.
            Controller c;
            std::string error;
            if (!Controller::FromJson(j, c, error)) return ctx.Error(error);
            a.SetController(std::move(c));
        },
        [](const Animator& a) { return a.controller_.ToJson(); });
}

// Starts over in the default state with no trigger set, but keeps triggerCounts_. Nothing is
// evaluated here: even a transition with an after of 0 waits for the next Advance, SetBool or
// SetTrigger.
void Animator::SetController(Controller c) {
    controller_ = std::move(c);
    values_ = controller_.parameters;
    setTriggers_.clear();
    state_ = controller_.defaultState;
    stateTime_ = 0;
}

void Animator::OnFrame() { Advance(Time::delta()); }

// Evaluates at once, so state() may differ on return. When two parameters are changed one after
// the other, the first call can already fire a transition that matches the half-made change.
void Animator::SetBool(const std::string& name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Warning("Animator on ", object().path(), ": no parameter \"", name, "\"");
        return;
    }
    it->second = value;
    Evaluate();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (!controller_.triggers.count(name)) {
        Log::Warning("Animator on ", object().path(), ": no trigger \"", name, "\"");
        return;
    }
    // The set holds a name once while the count rises on each call: two calls with no transition
    // using the trigger give one firing and a count of 2.
    setTriggers_.insert(name);
    ++triggerCounts_[name];
    Evaluate();
}

void Animator::ResetTrigger(const std::string& name) { setTriggers_.erase(name); }

void Animator::Advance(float seconds) {
    stateTime_ += seconds;
    Evaluate();
}

void Animator::Evaluate() {
    // A bounded number of hops, so a cycle of always-true transitions cannot hang a frame.
    for (int hop = 0; hop < 8; ++hop) {
        const Transition* fired = nullptr;
        // List order is priority: the first transition that is due wins, and the next hop searches
        // again from the new state.
        for (auto& t : controller_.transitions) {
            if (t.from != "any" && t.from != state_) continue;
            // An untriggered "any" transition into the current state would fire again on each hop
            // and keep the clock at 0. With a trigger it is allowed, and restarts the state once
            // for each use.
            if (t.from == "any" && t.to == state_ && t.trigger.empty()) continue;
            if (!t.trigger.empty() && !setTriggers_.count(t.trigger)) continue;
            if (t.after >= 0 && stateTime_ < t.after) continue;
            bool ok = true;
            for (auto& [p, v] : t.when)
                if (GetBool(p) != v) ok = false;
            if (!ok) continue;
            fired = &t;
            break;
        }
        if (!fired) return;
        if (!fired->trigger.empty()) setTriggers_.erase(fired->trigger);
        state_ = fired->to;
        // The clock restarts at 0, not at the time left over: an after of 2.5 reached at 2.6 does
        // not pass on the 0.1. A later hop in this call can therefore follow a timed transition
        // only if its after is 0.
        stateTime_ = 0;
    }
}

}  // namespace eng
