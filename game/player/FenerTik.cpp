#include "game/player/FenerTik.h"

#include "game/player/FenerSc.h"

void FenerTik::OnTap() {
    FenerSc::bateri += 1;
    eng::Destroy(object());
}
