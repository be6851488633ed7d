/*
 * Loads the coin balance at start, then on each frame copies its formatted form into two texts.
 */
#include "game/menu/cointext.h"

#include "engine/platform/culture.h"
#include "engine/scene/reflect.h"
#include "game/progress/coinSistem.h"

namespace game {

void cointext::Reflect(eng::Reflector<cointext>& r) {
    r.field("coinyazi", &cointext::coinyazi).field("coinyazi2", &cointext::coinyazi2);
}

void cointext::OnStart() { coinSistem::Yuklecoin(); }

void cointext::OnFrame() {
    // Formatted again only when the balance or the culture changed.
    const eng::Culture& culture = eng::Culture::Current();
    // The null shownCulture_ forces formatting on the first frame, even for a balance of 0, which
    // equals the initial shownCoin_.
    if (&culture != shownCulture_ || coinSistem::coin != shownCoin_) {
        shown_ = culture.FormatN0(coinSistem::coin);
        shownCoin_ = coinSistem::coin;
        shownCulture_ = &culture;
    }
    coinyazi->text = shown_;
    coinyazi2->text = shown_;
}

}  // namespace game
