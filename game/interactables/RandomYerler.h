#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// What one random-placement component calls its parts.
struct RandomYerlerRow {
    /// The field that holds the drawn set, numbered from 1 ("sayi").
    std::string drawnField;
    /// The sets' fields, in order ("random1", "random2").
    std::vector<std::string> setFields;
    /// Hide every set before the draw, so a drawn set that started shown goes off and on
    /// again (its components see a fresh show).
    bool hideAllFirst = false;
};

/// Shows one of a few prepared object sets, drawn at level start, and hides the others.
/// `RandomYerler` draws one of two, `RandomYerlerToplama` one of three.
class RandomYerler : public eng::Component, public eng::FamilyMember<RandomYerlerRow> {
public:
    /// The drawn set, from 1.
    int32_t sayi = 0;
    std::vector<eng::Ref<eng::Object>> sets;

    void OnStart();

    static void Reflect(eng::Reflector<RandomYerler>& r, RandomYerlerRow& row);
    /// The two members' rows.
    static RandomYerlerRow Row2();
    static RandomYerlerRow Row3();
};

}  // namespace game
