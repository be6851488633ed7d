/*
 * Writes the task line in the chosen language with the piece count. It is drawn at start and not
 * per frame, so GorevlerAyarla must be called again after the count or language changes.
 */
#include "game/interactables/gorevlerui.h"

#include <string>

#include "engine/scene/reflect.h"
#include "engine/ui/rich_text.h"
#include "game/interactables/gorevler.h"
#include "game/menu/diller.h"

namespace game {

void gorevlerui::OnLoad() { instance = this; }

void gorevlerui::OnStart() { GorevlerAyarla(); }

void gorevlerui::GorevlerAyarla() {
    const int32_t dil = diller::hangidil;
    // An unknown language number leaves the text unchanged.
    if (dil < 0 || dil > 6) return;
    const auto& sentences = gorevler::instance->gorevler_string;
    // A scene that gave fewer sentences than languages keeps the text it has.
    if (static_cast<size_t>(dil) >= sentences.size()) return;
    // With three pieces found, the sentence is followed by a space and 3/7.
    gorevlertexts->text = sentences[static_cast<size_t>(dil)] + " " +
                          std::to_string(gorevler::instance->puzzlesayi) + "/7";
}

void gorevlerui::Reflect(eng::Reflector<gorevlerui>& r) {
    r.field("gorevlertexts", &gorevlerui::gorevlertexts)
        .statics("instance", &gorevlerui::instance)
        .handler("GorevlerAyarla", &gorevlerui::GorevlerAyarla);
}

}  // namespace game
