/*
 * Steers a navigation agent between random patrol points and the player, by distance. Beyond
 * `mesafe2` it patrols, between `mesafe3` and `mesafe2` it chases, and inside `mesafe3` a chase
 * halts. `karaktertakip` marks a chase, and `destination` records that the return to patrol has
 * been ordered.
 */
#include "game/enemies/ai.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/reflect.h"

namespace game {
void ai::OnStart() {
    destination = false;
    baslama = false;
    karaktertakip = false;
    Set_Destination();
}

void ai::OnFrame() {
    if (!baslama) return;
    const auto point = static_cast<size_t>(randomNumber);
    // An index outside the list counts as distance 0, so with a positive `mesafe` a new point is
    // drawn.
    const float dp = point < destinations.size() ? DistanceTo(destinations[point]) : 0.0f;
    if (dp < mesafe && !karaktertakip) {
        Set_Destination();
    } else if (DistanceTo(karakter) < mesafe2 && DistanceTo(karakter) > mesafe3) {
        Set_Destination_Karakter();
    }
    // Without the `destination` test a new patrol point would be drawn on every frame the player
    // is far away.
    if (DistanceTo(karakter) >= mesafe2 && !destination) {
        Set_Destination();
        karaktertakip = false;
        destination = true;
    } else if (DistanceTo(karakter) < mesafe3 && karaktertakip) {
        Set_Destination_Karakter_Dur();
    }
}

void ai::Set_Destination() {
    // Returns before `baslama` is set, so with no points at start OnFrame does nothing.
    if (destinations.empty()) {
        eng::Log::Error(object().path(), ": ai has no patrol points");
        return;
    }
    baslama = true;
    randomNumber = eng::Random::Range(0, static_cast<int>(destinations.size()));
    doll->SetDestination(destinations[static_cast<size_t>(randomNumber)]->position());
}

void ai::Set_Destination_Karakter() {
    karaktertakip = true;
    destination = false;
    doll->SetDestination(karakter->position());
}

// Halts the agent by making its own position the goal. `karaktertakip` stays set, so the chase
// resumes once the player is beyond `mesafe3` again.
void ai::Set_Destination_Karakter_Dur() {
    destination = false;
    doll->SetDestination(transform().position());
}

float ai::DistanceTo(const eng::Ref<eng::Transform>& t) const {
    return glm::distance(transform().position(), t->position());
}

void ai::Reflect(eng::Reflector<ai>& r) {
    r.field("doll", &ai::doll)
        .field("karakter", &ai::karakter)
        .field("destinations", &ai::destinations)
        .state("randomNumber", &ai::randomNumber)
        .field("mesafe", &ai::mesafe)
        .field("mesafe2", &ai::mesafe2)
        .field("mesafe3", &ai::mesafe3)
        .state("baslama", &ai::baslama)
        .state("karaktertakip", &ai::karaktertakip)
        .state("destination", &ai::destination);
}

}  // namespace game
