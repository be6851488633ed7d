#include "game/levels/exitdoor.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "game/menu/appreview.h"
#include "game/progress/oylama.h"

namespace game {
namespace {
constexpr float answered = 10.0f;
// The prompt is offered until the player has answered it once, in any level.
bool PromptPending() { return oylama::rateprefs <= 5.0f; }
}  // namespace

void ExitDoor::Start(eng::Component& door, eng::Ref<eng::AudioSource>& kapises,
                     const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui) {
    screen->SetActive(false);
    kapises = door.object().GetComponent<eng::AudioSource>();
    rateui->SetActive(false);
    oylama::Yuklerate();
}

void ExitDoor::HintFrame(float& saniye, const eng::Ref<eng::Object>& find) {
    if (saniye >= 7.0f) {
        saniye -= eng::Time::delta();
        find->SetActive(true);
    }
    if (saniye < 7.0f) {
        saniye -= eng::Time::delta();
        find->SetActive(false);
    }
}

void ExitDoor::OpenFinish(const eng::Ref<eng::AudioSource>& kapises, const eng::ClipName& levo,
                          const eng::Ref<eng::Object>& screen,
                          const eng::Ref<eng::Object>& rateui) {
    kapises->PlayOneShot(levo);
    screen->SetActive(true);
    if (PromptPending()) rateui->SetActive(true);
}

void ExitDoor::Yes(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui) {
    rateui->SetActive(false);
    screen->SetActive(true);
    oylama::rateprefs = answered;
    oylama::Kaydetrate();
    appreview::instance->RequestReviewsvoid();
}

void ExitDoor::No(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui) {
    screen->SetActive(true);
    rateui->SetActive(false);
    oylama::rateprefs = answered;
    oylama::Kaydetrate();
}

}  // namespace game
