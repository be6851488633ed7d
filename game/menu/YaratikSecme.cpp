#include "game/menu/YaratikSecme.h"

#include "engine/scene/reflect.h"
#include "game/progress/slendermankayt.h"

namespace game {

void YaratikSecme::Reflect(eng::Reflector<YaratikSecme>& r) {
    r.field("yaratiklar", &YaratikSecme::yaratiklar);
}

void YaratikSecme::OnStart() {
    slendermankayt::YukleSlendermanSecme();
    const float s = slendermankayt::slenderman_secili;
    // A value the game never writes leaves the scene's looks as they are.
    if (s != 0 && s != 1 && s != 2 && s != 3 && s != 4) return;
    for (size_t i = 0; i < yaratiklar.size(); ++i)
        yaratiklar[i]->SetActive(static_cast<float>(i) == s);
}

}  // namespace game
