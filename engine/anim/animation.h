#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// One key of a transform track: local position, or local rotation in Euler degrees.
struct Keyframe {
    float time = 0;  ///< seconds from the clip's start
    glm::vec3 value{0.0f};
};

/// A named clip: keyframed local position and rotation over `duration` seconds. A track
/// without keys leaves that part of the transform alone.
struct AnimationClip {
    std::string name;
    float duration = 1.0f;  ///< seconds [Limit: > 0]
    bool loop = false;
    std::vector<Keyframe> position;
    std::vector<Keyframe> rotation;

    /// Parses the scene-file form; false with `error` set when malformed.
    static bool FromJson(const nlohmann::json& j, AnimationClip& out, std::string& error);
    nlohmann::json ToJson() const;
};

/// Plays named clips on its own object's transform (a door swings, and its collider with
/// it). Clip time runs on scaled time, so a paused game freezes it.
///
/// Scene form: "clips": [{"name": "k1", "duration": 1, "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]
/// with each key written [time, x, y, z].
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;         ///< what Play() without a name plays
    bool playAutomatically = false;  ///< plays the default clip when first loaded

    static void Reflect(Reflector<Animation>& r);
    void OnLoad();
    void OnFrame();

    /// Starts `name` from its beginning. An unknown name logs a warning and does nothing.
    bool Play(const std::string& name);
    /// Plays the default clip.
    bool Play();
    void Stop();
    bool isPlaying() const { return current_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return current_ && current_->name == name; }
    /// The clip playing now; "" when none.
    std::string currentClip() const { return current_ ? current_->name : std::string(); }
    const AnimationClip* FindClip(const std::string& name) const;

    /// Moves the clock of the playing clip (frame hook and tests).
    void Advance(float seconds);

private:
    void Sample(const AnimationClip& clip, float t);

    const AnimationClip* current_ = nullptr;
    float time_ = 0;
};

}  // namespace eng
