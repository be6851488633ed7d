/*
 * Runs the delivery table. OnFrame measures the player's distance, and OnTap uses that result to
 * move one item from the static counts in keys to the table's own counts. GuncelleTexts then
 * redraws both counts, so it must follow each change to them.
 */
#include "game/interactables/MasaNew.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/levels/keys.h"

namespace game {
void MasaNew::OnLoad() { instance = this; }

void MasaNew::OnStart() {
    vasecount = 0;
    broomcount = 0;
    GuncelleTexts();
    for (auto& v : vases) v->SetActive(false);
    broom->SetActive(false);
}

void MasaNew::OnFrame() {
    // The comparison is strict: at exactly mesafe the player is still out of reach.
    can_Pressable = glm::distance(transform().position(), karakter->position()) < mesafe;
}

void MasaNew::OnTap() {
    if (!can_Pressable) return;
    // A key held with every slot filled stays in the pocket; the broom can still go on.
    if (keys::anahtarsayisi > 0 && vasecount < slots) {
        keys::anahtarsayisi -= 1;
        // Both key counts in keys drop together for each key placed.
        keys::toplamanahtar -= 1;
        vasecount += 1;
        AddVases();
        GuncelleTexts();
    } else if (keys::broomsayisi > 0) {
        keys::broomsayisi -= 1;
        broomcount += 1;
        GuncelleTexts();
        if (broomcount == 1) AddBrooms();
    }
}

void MasaNew::AddVases() {
    // The count is raised before this call, so the first vase gives index 0. A count of 0 would
    // wrap to a huge index, which the bounds check below rejects.
    const size_t i = static_cast<size_t>(vasecount - 1);
    if (i < vases.size()) vases[i]->SetActive(true);
}

void MasaNew::AddBrooms() { broom->SetActive(true); }

void MasaNew::GuncelleTexts() {
    vase_texts->text = std::to_string(vasecount) + "/7";
    broom_text->text = std::to_string(broomcount) + "/1";
    // The size checks let a scene leave out either marker.
    if (vasecount == 7 && Uiler.size() > 0) Uiler[0]->SetActive(false);
    if (broomcount == 1 && Uiler.size() > 1) Uiler[1]->SetActive(false);
}

void MasaNew::Reflect(eng::Reflector<MasaNew>& r) {
    r.state("can_Pressable", &MasaNew::can_Pressable)
        .field("karakter", &MasaNew::karakter)
        .field("mesafe", &MasaNew::mesafe)
        .state("vasecount", &MasaNew::vasecount)
        .state("broomcount", &MasaNew::broomcount)
        .field("vase_texts", &MasaNew::vase_texts)
        .field("broom_text", &MasaNew::broom_text)
        .field("vases", &MasaNew::vases)
        .field("Uiler", &MasaNew::Uiler)
        .field("broom", &MasaNew::broom)
        .statics("instance", &MasaNew::instance)
        .handler("AddVases", &MasaNew::AddVases)
        .handler("AddBrooms", &MasaNew::AddBrooms)
        .handler("GuncelleTexts", &MasaNew::GuncelleTexts);
}

}  // namespace game
