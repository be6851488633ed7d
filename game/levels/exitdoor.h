#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace eng {
class AudioSource;
}

namespace game {
/// What every exit door does the same way: the hint timer, opening the finish screen with the
/// one-time rating prompt, and the prompt's two answers. The doors differ only in the
/// objective they test.
struct ExitDoor {
    /// The door's start: the finish screen and rating prompt hidden, the door's own source
    /// fetched, the rating answer loaded.
    static void Start(eng::Component& door, eng::Ref<eng::AudioSource>& kapises,
                      const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui);
    /// Per-frame hint: shown while `saniye` ≥ 7, so a hint armed at 10 stays up about 3 s.
    static void HintFrame(float& saniye, const eng::Ref<eng::Object>& find);
    /// Door sound, finish screen, and the rating prompt while it is unanswered.
    static void OpenFinish(const eng::Ref<eng::AudioSource>& kapises, const eng::ClipName& levo,
                           const eng::Ref<eng::Object>& screen,
                           const eng::Ref<eng::Object>& rateui);
    /// Rating prompt "yes": answered, and the store's review flow is asked for.
    static void Yes(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui);
    /// Rating prompt "no": answered, nothing asked.
    static void No(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui);
};

}  // namespace game
