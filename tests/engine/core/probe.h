#pragma once
// A component that writes every hook it receives into a shared journal, so tests can read
// the order the engine called them in.
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace probe {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : eng::Component {
    std::string label;
    void OnLoad() { Journal().push_back(label + ".load"); }
    void OnStart() { Journal().push_back(label + ".start"); }
    void OnPhysicsStep() { Journal().push_back(label + ".physics"); }
    void OnFrame() { Journal().push_back(label + ".frame"); }
};

inline Probe& AddProbe(eng::Object& o, std::string label) {
    auto& p = o.AddComponent<Probe>();
    p.label = std::move(label);
    return p;
}

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace probe
