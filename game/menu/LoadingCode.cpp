/*
 * Makes a first random pick of hint and picture at start, and a new one on each later LoadingSet
 * call, made through instance or the reflected handler.
 */
#include "game/menu/LoadingCode.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/reflect.h"

namespace game {

void LoadingCode::Reflect(eng::Reflector<LoadingCode>& r) {
    r.field("loadingtexts", &LoadingCode::loadingtexts)
        .field("loadingimgs", &LoadingCode::loadingimgs)
        .statics("instance", &LoadingCode::instance)
        .handler("LoadingSet", &LoadingCode::LoadingSet);
}

void LoadingCode::OnLoad() { instance = this; }

void LoadingCode::OnStart() { LoadingSet(); }

void LoadingCode::LoadingSet() {
    for (auto& t : loadingtexts) t->SetActive(false);
    for (auto& i : loadingimgs) i->SetActive(false);
    // Both lists need an entry, as an empty one leaves no valid index to draw. Everything is
    // hidden by now, so after the error neither a hint nor a picture shows.
    if (loadingtexts.empty() || loadingimgs.empty()) {
        eng::Log::Error("LoadingCode on ", object().path(),
                        " needs at least one hint text and one picture");
        return;
    }
    // The text is drawn first, then the picture, so a seeded run picks the same pair.
    const int a = eng::Random::Range(0, static_cast<int>(loadingtexts.size()));
    const int b = eng::Random::Range(0, static_cast<int>(loadingimgs.size()));
    loadingtexts[static_cast<size_t>(a)]->SetActive(true);
    loadingimgs[static_cast<size_t>(b)]->SetActive(true);
}

}  // namespace game
