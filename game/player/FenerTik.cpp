#include "game/player/FenerTik.h"

#include "game/player/FenerSc.h"

namespace game {
void FenerTik::OnTap() {
    FenerSc::bateri += 1;
    eng::Destroy(object());
}

}  // namespace game
