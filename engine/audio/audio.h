#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/ref.h"

namespace eng {

class AudioSource;

/// Where plays go: a real mixer in a window, the recording backend headless and in tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// `oneShot` plays overlap; otherwise the source's main clip restarts.
    virtual void OnPlay(AudioSource& source, const std::string& clip, float volume,
                        bool oneShot) = 0;
    virtual void OnStop(AudioSource& source) = 0;
};

/// Keeps every play, for tests and the play-script runner.
class RecordingBackend : public AudioBackend {
public:
    struct Play {
        Ref<Object> object;      ///< empty once the object is gone
        std::string objectPath;  ///< where the source was when it played
        std::string scene;
        std::string clip;
        double time = 0;  ///< scaled scene time (Time::time)
        float volume = 1.0f;
        bool oneShot = false;
    };

    void OnPlay(AudioSource& source, const std::string& clip, float volume, bool oneShot) override;
    void OnStop(AudioSource&) override {}

    const std::vector<Play>& plays() const { return plays_; }
    void Clear() { plays_.clear(); }
    /// Plays of `clip` on the sources of `object` ("" counts every clip).
    int Count(const Object& object, const std::string& clip = "") const;
    /// Plays of `clip` anywhere.
    int Count(const std::string& clip) const;

private:
    std::vector<Play> plays_;
};

/// The audio module's globals: clip lengths, the backend and the music volume.
class Audio {
public:
    /// The backend plays go to; a RecordingBackend unless replaced.
    static AudioBackend& backend();
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    /// The recording backend when it is the one in use; null otherwise.
    static RecordingBackend* recorder();

    /// Registers a clip's length (the window, once it has made the clip); a clip never
    /// registered lasts as long as its row of the clip table says, or its guessed kind does.
    static void SetClipLength(const std::string& clip, double seconds);
    static double ClipLength(const std::string& clip);

    /// The live sources of `scene`, in scene order (the mixer's input).
    static std::vector<AudioSource*> Sources(const Scene& scene);

    /// The player's music volume (0–1, 1 until set; kept within range). A scene's own music
    /// plays at this volume, following a change at once. Sources carry their own volumes.
    static void SetMusicVolume(float volume);
    static float MusicVolume();
};

/// Starts play-on-load sources when their object is shown again and stops hidden ones.
class AudioSystem : public EngineSystem {
public:
    void EndFrame(Scene& scene) override;
};

}  // namespace eng
