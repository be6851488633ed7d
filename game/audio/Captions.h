#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Text;
class Transform;
}  // namespace eng

namespace game {

/// Captions of the sounds that matter, for a player who cannot hear them: while a clip of
/// `sesler` sounds within its reach of the player's ear, a short line names it, with where it
/// is ("[Footsteps behind you]"), and stays `sure` seconds after it was last heard. Off until
/// the player switches captions on in the settings.
class Captions : public eng::Component {
public:
    ENG_SAVE_KEY(int32_t, acik, YukleAcik, KaydetAcik,
                 {.key = "captions",
                  .min = 0,
                  .max = 1,
                  .meaning = "1: captions of the sounds that matter are shown in the levels."});

    /// The caption lines, top to bottom; the newest caption goes at the bottom.
    std::vector<eng::Ref<eng::Text>> satirlar;
    /// The clips that have a caption.
    std::vector<std::string> sesler;
    /// Per language: the caption of each clip of `sesler`, in order, then the five places
    /// ("ahead", "behind you", "to your left", "to your right", "nearby"). A caption's "%s"
    /// takes the place of the sound: a 2D sound, or one at the ear, is "nearby".
    std::vector<std::string> english, turkish, russian, hintce, arabian, spanish, portugal;
    /// Seconds a caption stays after its sound was last heard.
    float sure = 4.0f;
    /// A sound fainter than this, after its roll-off to the ear, is not captioned. [0..1]
    float duyma = 0.08f;

    /// The caption shown last ("" before any).
    std::string son;

    void OnLoad();
    void OnFrame();

    /// Where `pos` lies from the ear: 0 ahead, 1 behind, 2 left, 3 right, 4 at the ear.
    static int PlaceOf(const eng::Transform& ear, const glm::vec3& pos);
    /// How loud `source` reaches an ear `distance` metres away, by its roll-off alone (the
    /// player's volume setting does not hide a caption). [0..1]
    static float HeardGain(const eng::AudioSource& source, float distance);

    static void Reflect(eng::Reflector<Captions>& r);

private:
    struct Line {
        size_t caption = 0;  ///< index into `sesler`
        std::string text;
        double until = 0;
    };
    const std::vector<std::string>& Texts() const;
    std::string Caption(size_t index, int place) const;
    void Heard(size_t caption, std::string text);
    void Show();

    std::vector<Line> lines_;
    double clock_ = 0;
};

}  // namespace game
