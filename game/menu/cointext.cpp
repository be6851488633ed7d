#include "game/menu/cointext.h"

#include "engine/platform/culture.h"
#include "game/progress/coinSistem.h"

namespace game {

void cointext::Reflect(eng::Reflector<cointext>& r) {
    r.field("coinyazi", &cointext::coinyazi).field("coinyazi2", &cointext::coinyazi2);
}

void cointext::OnStart() { coinSistem::Yuklecoin(); }

void cointext::OnFrame() {
    const std::string shown = eng::Culture::Current().FormatN0(coinSistem::coin);
    coinyazi->text = shown;
    coinyazi2->text = shown;
}

}  // namespace game
