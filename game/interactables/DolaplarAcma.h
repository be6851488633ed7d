#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// What a cabinet differs in: its opening clip, and whether it closes its count at start.
struct DolaplarAcmaRow {
    std::string clip;
    /// The wooden cabinet starts closed; the metal one keeps its scene value, so one placed
    /// with a non-zero count never opens.
    bool closeAtStart = true;
};

/// A cabinet that opens once, silently, on a tap: `DolaplarAcma` (wooden) and `DolaplarAcma2`
/// (metal).
class DolaplarAcma : public eng::Component, public eng::FamilyMember<DolaplarAcmaRow> {
public:
    /// 0 closed, 1 or more opened.
    float tiksayi = 0;

    void OnStart();
    void OnTap();

    static void Reflect(eng::Reflector<DolaplarAcma>& r, DolaplarAcmaRow& row);
    static DolaplarAcmaRow WoodRow() { return {"DolapAcma", true}; }
    static DolaplarAcmaRow MetalRow() { return {"MetalCabinetAcma", false}; }
};

}  // namespace game
