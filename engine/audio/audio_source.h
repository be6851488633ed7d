#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// A sound emitter on an object. `Play()` restarts its clip; `PlayOneShot` overlaps whatever
/// plays; a play-on-load source starts every time its object is shown and stops when hidden.
/// The mixer (a real device or the recording backend) reads the state below each frame.
class AudioSource : public Component {
public:
    ClipName clip;        ///< what Play() plays
    float volume = 1.0f;  ///< 0 to 1
    bool loop = false;
    bool playOnLoad = false;              ///< starts when the object is shown
    float spatialBlend = 0.0f;            ///< 0 = flat 2D, 1 = fully positioned in 3D
    std::string rolloff = "logarithmic";  ///< "logarithmic" or "linear"
    float minDistance = 1.0f;             ///< metres; full volume inside
    float maxDistance = 500.0f;           ///< metres; silent (linear) or no further fall-off beyond

    /// An overlapping play started by PlayOneShot.
    struct OneShot {
        std::string clip;
        float volume = 1.0f;
        double startedAt = 0;  ///< real seconds (Time::unscaledTime)
    };

    static void Reflect(Reflector<AudioSource>& r);
    void OnLoad();

    /// Restarts `clip` from the beginning.
    void Play();
    /// Plays `clip` once over whatever is playing, at `volumeScale` times the volume.
    void PlayOneShot(const ClipName& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const std::string& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(ClipName{oneShot}, volumeScale);
    }
    /// Stops the main clip and every one-shot.
    void Stop();
    /// True while the main clip plays (a looping clip until stopped).
    bool isPlaying() const;
    /// Seconds into the main clip; 0 when stopped.
    double playPosition() const;
    /// Real time the main clip started (Time::unscaledTime).
    double startedAt() const { return startedAt_; }
    /// One-shots still sounding.
    std::vector<OneShot> activeOneShots() const;

    /// Engine side: notes shows and hides of the object (play-on-load, stop when hidden).
    void TrackActivation();

private:
    bool playing_ = false;
    double startedAt_ = 0;
    bool wasActive_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
