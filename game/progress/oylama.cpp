/*
 * Loads the saved rating answer at start, so `rateprefs` holds it afterwards.
 */
#include "game/progress/oylama.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void oylama::OnStart() { Yuklerate(); }

void oylama::Reflect(eng::Reflector<oylama>& r) { rateprefsKey::Reflect(r); }

}  // namespace game
