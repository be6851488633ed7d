/*
 * Turns clips described in JSON into keyframe tracks and moves an object's local position and
 * rotation along them. Loading checks a whole clip list before it replaces the old one. Play picks
 * a clip by name, sets the clock to zero and poses the object at once; each frame Advance moves
 * the clock, wraps or ends it, and has Sample write the pose. The playing clip is held as a
 * pointer into the clips vector, so playback has to stop before that vector changes.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/reflect.h"

namespace eng {
namespace {

// Appends to `out` and may leave it partly filled on failure, so a caller must drop the result
// when this returns false.
bool ParseTrack(const json& j, std::vector<Keyframe>& out, const char* what, std::string& error) {
    if (!j.is_array()) {
        error = std::string(what) + ": expected an array of keys [time, x, y, z]";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        if (!k.is_array() || k.size() != 4 || !k[0].is_number() || !k[1].is_number() ||
            !k[2].is_number() || !k[3].is_number()) {
            error = std::string(what) + " key " + std::to_string(i) + ": expected [time, x, y, z]";
            return false;
        }
        out.push_back(
            {k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
    }
    // Evaluate needs keys in time order, while the file may list them in any. Being stable, the
    // sort keeps two keys with the same time in file order, which makes a jump from the first to
    // the second.
    std::stable_sort(out.begin(), out.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

// Needs at least one key. Times outside the track hold the end values; between keys it blends
// linearly: with 0 at 0 s and 90 at 1 s, t = 0.25 gives 22.5.
glm::vec3 Evaluate(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            // The fallback keeps a zero span from dividing by zero.
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
    }
    // Reached when t compares false with every key, as NaN does.
    return keys.back().value;
}

json TrackToJson(const std::vector<Keyframe>& keys) {
    json out = json::array();
    for (auto& k : keys) out.push_back(json::array({k.time, k.value.x, k.value.y, k.value.z}));
    return out;
}

}  // namespace

bool AnimationClip::FromJson(const json& j, AnimationClip& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected a clip {\"name\", \"duration\", \"position\", \"rotation\"}";
        return false;
    }
    // Starts from the defaults, so a clip without "duration" lasts 1 second and one without "loop"
    // plays once.
    out = {};
    for (auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string() || value.get<std::string>().empty())
                return error = "name: expected a string", false;
            out.name = value.get<std::string>();
        } else if (key == "duration") {
            if (!value.is_number() || value.get<float>() <= 0)
                return error = "duration: expected seconds > 0", false;
            out.duration = value.get<float>();
        } else if (key == "loop") {
            if (!value.is_boolean()) return error = "loop: expected a bool", false;
            out.loop = value.get<bool>();
        } else if (key == "position") {
            if (!ParseTrack(value, out.position, "position", error)) return false;
        } else if (key == "rotation") {
            if (!ParseTrack(value, out.rotation, "rotation", error)) return false;
        } else {
            // Refusing unknown keys turns a misspelt one into an error instead of a silently
            // missing track.
            error = "unknown clip key \"" + key + "\"";
            return false;
        }
    }
    if (out.name.empty()) return error = "a clip needs a name", false;
    return true;
}

// A track without keys is written as an empty array, which ParseTrack accepts when the clip is
// read back.
json AnimationClip::ToJson() const {
    return json{{"name", name},
                {"duration", duration},
                {"loop", loop},
                {"position", TrackToJson(position)},
                {"rotation", TrackToJson(rotation)}};
}

void Animation::Reflect(Reflector<Animation>& r) {
    r.custom(
         "clips", "array of animation clips",
         [](Animation& a, const json& j, FieldContext& ctx) {
             if (!j.is_array())
                 return ctx.Error("expected an array of clips, found " + detail::Describe(j));
             // Clips gather in a local list, so an error in any of them leaves the component's
             // clips and playback as they were.
             std::vector<AnimationClip> clips;
             for (size_t i = 0; i < j.size(); ++i) {
                 AnimationClip c;
                 std::string error;
                 if (!AnimationClip::FromJson(j[i], c, error))
                     return ctx.Error("clip " + std::to_string(i) + ": " + error);
                 // FindClip returns the first match, so a second clip of the same name could never
                 // be played.
                 for (auto& other : clips)
                     if (other.name == c.name)
                         return ctx.Error("two clips named \"" + c.name + "\"");
                 clips.push_back(std::move(c));
             }
             // Must come before the assignment: current_ points into the old vector and would
             // dangle.
             a.Stop();
             a.clips = std::move(clips);
         },
         [](const Animation& a) {
             json out = json::array();
             for (auto& c : a.clips) out.push_back(c.ToJson());
             return out;
         })
        .field("defaultClip", &Animation::defaultClip)
        .field("playAutomatically", &Animation::playAutomatically);
}

void Animation::OnLoad() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void Animation::OnFrame() { Advance(Time::delta()); }

// The pointer goes into `clips` and is good only until that vector changes; null when no name
// matches.
const AnimationClip* Animation::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Playing the current clip again restarts it, and an unknown name leaves whatever is playing
// untouched.
bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        Log::Warning("Animation on ", object().path(), ": no clip named \"", name, "\"");
        return false;
    }
    current_ = clip;
    time_ = 0;
    // Poses the object now rather than at the next frame.
    Sample(*clip, 0);
    return true;
}

bool Animation::Play() {
    if (defaultClip.empty()) {
        Log::Warning("Animation on ", object().path(), ": no default clip");
        return false;
    }
    return Play(defaultClip);
}

// The object keeps its last pose. The clock is left as it is, since Play resets it.
void Animation::Stop() { current_ = nullptr; }

void Animation::Advance(float seconds) {
    if (!current_) return;
    time_ += seconds;
    const AnimationClip& clip = *current_;
    // Subtracting keeps the overshoot: with a duration of 1, going from 0.9 by 0.25 lands on 0.15.
    // It repeats for steps longer than the clip and needs a duration above zero to end, which
    // FromJson enforces.
    if (clip.loop) {
        while (time_ >= clip.duration) time_ -= clip.duration;
        Sample(clip, time_);
        return;
    }
    // Samples exactly at the duration, so a long frame cannot leave the object short of its final
    // pose. Keys later than the duration are never fully reached.
    if (time_ >= clip.duration) {
        Sample(clip, clip.duration);
        current_ = nullptr;
        return;
    }
    Sample(clip, time_);
}

void Animation::Sample(const AnimationClip& clip, float t) {
    if (!clip.position.empty()) transform().localPosition = Evaluate(clip.position, t);
    // Each Euler angle is blended on its own, not along the shortest turn: halfway from 350 to 10
    // degrees is 180.
    if (!clip.rotation.empty()) transform().SetLocalEulerAngles(Evaluate(clip.rotation, t));
}

}  // namespace eng
