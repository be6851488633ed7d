/*
 * Turns the sounds playing in a scene into short text lines, frame by frame. OnFrame drops expired
 * lines, then matches each active source against `sesler`, using HeardGain to skip faint ones and
 * PlaceOf to find their direction. Caption builds the text in the chosen language, Heard adds or
 * renews its entry in lines_, and Show copies the entries to the text widgets. Expiry times are
 * measured on clock_, the sum of frame times.
 */
#include "game/audio/Captions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/menu/diller.h"

namespace game {
namespace {
constexpr size_t kPlaces = 5;
// Also the last index into the kPlaces rows, so it must stay below kPlaces.
constexpr int kNearby = 4;
}  // namespace

void Captions::OnLoad() {
    // A level can be the first scene of a run: the choice and the language come with it.
    YukleAcik();
    diller::YukleDil();
    Show();
}

void Captions::OnFrame() {
    clock_ += eng::Time::delta();
    // A sound last heard at clock 10 with `sure` at 4 loses its line at 14; one still heard has
    // its time renewed below.
    std::erase_if(lines_, [&](const Line& l) { return l.until <= clock_; });
    if (!acik) {
        lines_.clear();
        Show();
        return;
    }
    eng::Scene* scene = object().scene();
    const eng::Camera* cam = scene ? eng::Camera::Main(*scene) : nullptr;
    // Without a camera there is no ear to measure from, but lines already shown still run out.
    if (!cam) return Show();
    const eng::Transform& ear = cam->transform();
    for (eng::AudioSource* s : eng::Audio::Sources(*scene)) {
        if (!s->object().activeInHierarchy()) continue;
        auto captionOf = [&](const std::string& clip) -> size_t {
            auto it = std::find(sesler.begin(), sesler.end(), clip);
            return static_cast<size_t>(it - sesler.begin());
        };
        // The size of `sesler` stands for "no caption". The main clip is tried first, then the
        // one-shots, so a source gives at most one caption a frame.
        size_t caption = s->isPlaying() ? captionOf(s->clip.name) : sesler.size();
        if (caption == sesler.size())
            for (const auto& shot : s->activeOneShots())
                if ((caption = captionOf(shot.clip)) < sesler.size()) break;
        if (caption >= sesler.size()) continue;
        const glm::vec3 at = s->transform().position();
        if (HeardGain(*s, glm::distance(at, ear.position())) < duyma) continue;
        const int place = s->spatialBlend >= 0.5f ? PlaceOf(ear, at) : kNearby;
        Heard(caption, Caption(caption, place));
    }
    Show();
}

int Captions::PlaceOf(const eng::Transform& ear, const glm::vec3& pos) {
    // Into the ear's frame: +X right, +Z ahead; height does not matter.
    const glm::vec3 local = glm::inverse(ear.rotation()) * (pos - ear.position());
    const float x = local.x, z = local.z;
    // Measured on the ground plane, so a sound straight overhead also counts as nearby.
    if (std::hypot(x, z) < 1.0f) return kNearby;
    // Splits the plane into four quarters: x 3, z 2 is to the right, while the diagonal x 2, z 2
    // counts as ahead.
    if (z >= std::abs(x)) return 0;
    if (-z >= std::abs(x)) return 1;
    return x < 0 ? 2 : 3;
}

// With linear roll-off, distances 1 to 11 and d 6, fall is 0.5; a blend of 1 returns 0.5 and a
// blend of 0.5 returns 0.75. Past maxDistance only the 2D share remains.
float Captions::HeardGain(const eng::AudioSource& s, float d) {
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    // The floor keeps the division below from becoming 0/0 when both the distance and minDistance
    // are 0.
    const float minD = std::max(s.minDistance, 0.01f);
    const float maxD = std::max(s.maxDistance, minD);
    float fall = 0.0f;
    if (d <= maxD) {
        fall =
            s.rolloff == "linear"
                ? (maxD > minD ? std::clamp(1.0f - (d - minD) / (maxD - minD), 0.0f, 1.0f) : 1.0f)
                : minD / std::max(d, minD);
    }
    return (1.0f - blend) + blend * fall;
}

const std::vector<std::string>& Captions::Texts() const {
    const std::vector<std::string>* lists[] = {&english, &turkish, &russian, &hintce,
                                               &arabian, &spanish, &portugal};
    // The order of `lists` must match the language numbers; a number outside 0 to 6 reads in
    // English.
    const int32_t dil = diller::hangidil;
    const auto* chosen = dil >= 0 && dil < 7 ? lists[dil] : &english;
    // A language missing rows reads in English rather than as the wrong captions.
    return chosen->size() == sesler.size() + kPlaces ? *chosen : english;
}

std::string Captions::Caption(size_t index, int place) const {
    const auto& texts = Texts();
    // The English fallback can have the wrong length too; the clip's name is shown then, instead
    // of indexing past the end.
    if (texts.size() != sesler.size() + kPlaces) return "[" + sesler[index] + "]";
    std::string text = texts[index];
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, texts[sesler.size() + static_cast<size_t>(place)]);
    return text;
}

// Sources playing the same clip share one line, and the last one scanned sets its text. A renewed
// line keeps its position.
void Captions::Heard(size_t caption, std::string text) {
    auto it = std::find_if(lines_.begin(), lines_.end(),
                           [&](const Line& l) { return l.caption == caption; });
    if (it == lines_.end()) {
        // The oldest caption makes way.
        if (!lines_.empty() && lines_.size() >= std::max<size_t>(satirlar.size(), 1))
            lines_.erase(lines_.begin());
        // The empty text makes the comparison below see a change, so `son` is updated for a new
        // line too.
        lines_.push_back({caption, "", 0});
        it = lines_.end() - 1;
    }
    if (it->text != text) son = text;
    it->text = std::move(text);
    it->until = clock_ + sure;
}

void Captions::Show() {
    // The lines fill from the bottom up, the newest lowest.
    const size_t n = satirlar.size();
    // With three widgets and two lines, the bottom widget gets lines_[1], the middle one
    // lines_[0], and the top one is blanked.
    for (size_t i = 0; i < n; ++i) {
        if (!satirlar[i]) continue;
        const size_t fromBottom = n - 1 - i;
        satirlar[i]->text =
            fromBottom < lines_.size() ? lines_[lines_.size() - 1 - fromBottom].text : "";
    }
}

void Captions::Reflect(eng::Reflector<Captions>& r) {
    r.field("satirlar", &Captions::satirlar)
        .field("sesler", &Captions::sesler)
        .field("english", &Captions::english)
        .field("turkish", &Captions::turkish)
        .field("russian", &Captions::russian)
        .field("hintce", &Captions::hintce)
        .field("arabian", &Captions::arabian)
        .field("spanish", &Captions::spanish)
        .field("portugal", &Captions::portugal)
        .field("sure", &Captions::sure)
        .field("duyma", &Captions::duyma)
        .state("son", &Captions::son);
    acikKey::Reflect(r);
}

}  // namespace game
