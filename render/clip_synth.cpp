/*
 * Computes sound clips as float samples from a row of the clip table. Make seeds one Noise from
 * the row's seed, lets Styled choose a generator by style name and, if that yields nothing, picks
 * one by recipe, then scales the result to a peak. Generators that take the Noise share its state,
 * so adding, dropping or reordering a draw changes what follows in that clip. Those built to loop
 * render a little longer than asked and hand the surplus to MakeLoop, which folds it into the
 * start.
 */
#include "render/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/clip_table.h"
#include "engine/core/hash.h"

namespace render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(ClipSynth::kRate);

// A small deterministic noise source, seeded by the clip's name.
struct Noise {
    // Must not be zero: shifts and xors of zero give zero, and the source would stick at -1. Hash
    // and Drift both keep it non-zero.
    uint32_t state;
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

uint32_t Hash(const std::string& s) {
    const uint32_t h = eng::Fnv1a32::Of(s);
    return h ? h : 1u;
}

// A low-pass filter: the output moves a fixed share `a` of the way to the input at each sample. A
// 900 Hz cutoff gives 1 - exp(-0.118), about 0.11. `y` is the memory, so one instance serves one
// continuous signal.
struct OnePole {
    float a, y = 0;
    explicit OnePole(float cutoffHz) : a(1.0f - std::exp(-2.0f * kPi * cutoffHz / kRate)) {}
    float operator()(float x) { return y += a * (x - y); }
};

// A resonant band-pass (biquad), for creaks and voices.
struct BandPass {
    float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float hz, float q) { Tune(hz, q); }
    // Changes the coefficients and leaves the sample history alone, so a filter can be retuned
    // while it runs. Gain at `hz` is 1, and a higher `q` narrows the band and lengthens the ring.
    void Tune(float hz, float q) {
        const float w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// `phase` counts cycles, not radians: 0.25 gives -0.5, and 1.25 the same.
float Saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }

// Seconds to whole samples, rounded down: 0.25 s is 12000. The length must not be negative, as the
// result is unsigned.
size_t Len(float seconds) { return static_cast<size_t>(seconds * kRate); }

using Kind = ClipSynth::Kind;
float T(size_t i) { return static_cast<float>(i) / kRate; }

// Fades the last `fade` seconds over the first ones, so the clip loops without a click.
void MakeLoop(std::vector<float>& s, float fade) {
    // Capped at half the clip so that the tail and the head it is mixed into do not overlap.
    const size_t n = std::min(Len(fade), s.size() / 2);
    const size_t body = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the head is wholly s[body], the sample that followed the last one kept, so the
        // jump from end to start continues the wave. With 4.25 s and a 0.25 s fade, 12000 samples
        // are blended and 192000, or 4 s, remain; callers therefore render length plus fade.
        s[i] = s[i] * k + s[body + i] * (1 - k);
    }
    s.resize(body);
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent or empty clip is left as it is instead of being divided by nearly nothing.
    // Otherwise a loudest sample of 0.5 with a peak of 0.85 scales by 1.7.
    if (m > 1e-6f)
        for (float& v : s) v *= peak / m;
}

std::vector<float> Footstep(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    OnePole lp(900 + 300 * rnd());
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float env = std::exp(-t * 38);
        const float thump = std::sin(2 * kPi * 70 * t) * std::exp(-t * 25);
        s[i] = lp(rnd()) * env * 0.9f + thump * 0.6f;
    }
    return s;
}

std::vector<float> Door(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    BandPass body(420, 6);
    OnePole lp(300);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        // The hinge sticks and slips: a pulse train whose rate wanders.
        const float rate = 38 + 22 * std::sin(t * 3.1f) + 9 * std::sin(t * 11.7f);
        // The phase is summed sample by sample because the rate varies; multiplying the current
        // rate by `t` would make the phase lurch at each change.
        phase += rate / kRate;
        // True for the last 15% of a cycle, where the saw is above 0.7: a short pulse that makes
        // the band-pass ring.
        const float stick = Saw(phase) > 0.7f ? 1.0f : 0.0f;
        const float creak = body(stick + 0.05f * rnd()) * (t < 1.3f ? 1.0f : 0.0f);
        // The slam comes at 1.3 s, when the creak is cut; a shorter clip has no thud. Its decay
        // counts from 1.3 s, not from the clip's start.
        const float thud = t > 1.3f ? lp(rnd()) * std::exp(-(t - 1.3f) * 18) * 3.0f : 0.0f;
        s[i] = creak * std::min(1.0f, t * 8) + thud;
    }
    return s;
}

std::vector<float> Pickup(float seconds) {
    std::vector<float> s(Len(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        float v = std::sin(2 * kPi * 880 * t) * std::exp(-t * 9);
        if (t > 0.09f) v += std::sin(2 * kPi * 1318.5f * (t - 0.09f)) * std::exp(-(t - 0.09f) * 7);
        s[i] = v * std::min(1.0f, t * 400);
    }
    return s;
}

std::vector<float> Chase(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 0.25f));
    OnePole lp(1800);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        // Detuned low saws beating against each other, a racing heartbeat under them.
        const float strings = Saw(55.0f * t) + Saw(58.25f * t) + 0.5f * Saw(110.5f * t);
        const float tremolo = 0.6f + 0.4f * std::sin(2 * kPi * 6 * t);
        // The heartbeat restarts every half second, with a weaker second thump 0.16 s into it. A
        // length that is a multiple of 0.5 s keeps the beat even across the loop point.
        const float beat = std::fmod(t, 0.5f);
        const float heart = std::sin(2 * kPi * 50 * beat) * std::exp(-beat * 22) +
                            (beat > 0.16f ? std::sin(2 * kPi * 45 * (beat - 0.16f)) *
                                                std::exp(-(beat - 0.16f) * 22) * 0.7f
                                          : 0.0f);
        s[i] = lp(strings * tremolo * 0.35f + 0.05f * rnd()) + heart * 0.9f;
    }
    MakeLoop(s, 0.25f);
    return s;
}

std::vector<float> Scream(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    BandPass formant1(900, 4), formant2(2400, 5);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float pitch = 780 - 220 * t + 40 * std::sin(2 * kPi * 7 * t);
        phase += pitch / kRate;
        const float voice = Saw(phase) + 0.4f * rnd();
        const float env = std::min(1.0f, t * 30) * std::exp(-std::max(0.0f, t - 0.9f) * 5);
        s[i] = (formant1(voice) * 1.4f + formant2(voice)) * env + rnd() * 0.15f * env;
    }
    return s;
}

std::vector<float> Crow(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds), 0.0f);
    for (float start : {0.0f, 0.45f}) {
        BandPass nasal(1300, 3);
        float phase = 0;
        // The size check cuts the second call short, or drops it, in a clip under 0.8 s. The calls
        // are 0.35 s long and start 0.45 s apart, so they do not overlap.
        for (size_t i = Len(start); i < Len(start + 0.35f) && i < s.size(); ++i) {
            const float t = T(i) - start;
            phase += (520 - 160 * t) / kRate;
            const float env = std::sin(kPi * t / 0.35f);
            s[i] += nasal(Saw(phase) + 0.3f * rnd()) * env * 2.0f;
        }
    }
    return s;
}

std::vector<float> Glitch(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    float held = 0, hz = 200;
    size_t next = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i >= next) {
            // A new burst every few milliseconds: another pitch, or silence.
            hz = 80 + 1600 * (0.5f + 0.5f * rnd());
            held = rnd() > -0.3f ? 1.0f : 0.0f;
            next = i + Len(0.015f + 0.03f * (0.5f + 0.5f * rnd()));
        }
        const float sq = std::sin(2 * kPi * hz * T(i)) > 0 ? 1.0f : -1.0f;
        s[i] = std::round((sq * 0.6f + rnd() * 0.4f) * held * 4) / 4;  // crushed to 3 bits
    }
    return s;
}

std::vector<float> Flicker(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    bool on = true;
    size_t next = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i >= next) {
            // The first sample already flips this, as `next` starts at 0, so the clip begins with
            // the buzz off.
            on = !on;
            next = i + Len(0.02f + 0.08f * (0.5f + 0.5f * rnd()));
        }
        const float t = T(i);
        const float buzz = (std::sin(2 * kPi * 100 * t) > 0 ? 0.5f : -0.5f) + 0.3f * Saw(200 * t);
        const float click = (i + 1 == next) ? 1.0f : 0.0f;
        s[i] = (on ? buzz * 0.5f : 0.0f) + click * 0.8f + rnd() * 0.03f;
    }
    return s;
}

// Takes no noise, so rows of equal length give the same tune whatever their seed. `length` must be
// above zero, since it is the divisor of the wraps below.
std::vector<float> Music(float length) {
    // A slow minor progression, an arpeggio over a low pad: Am, F, C, E.
    const float chords[4][3] = {{220.0f, 261.63f, 329.63f},
                                {174.61f, 220.0f, 261.63f},
                                {196.0f, 261.63f, 329.63f},
                                {164.81f, 207.65f, 246.94f}};
    const float bar = length / 4;
    std::vector<float> s(Len(length + 0.5f), 0.0f);
    OnePole lp(1400);
    for (size_t i = 0; i < s.size(); ++i) {
        // Wrapped at `length`, so the extra half second plays the opening again and MakeLoop
        // blends the start with a second copy of its own plucked notes.
        const float t = std::fmod(T(i), length);
        const int c = static_cast<int>(t / bar) % 4;
        const float inBar = std::fmod(t, bar);
        const float step = 0.5f;
        // Half-second steps in a pattern of six, restarting with the bar; a 4 s bar plays steps 0
        // to 5, then 0 and 1. Steps 4 and 5 sound an octave up.
        const int note = static_cast<int>(inBar / step) % 6;
        const float since = std::fmod(inBar, step);
        const int idx[6] = {0, 1, 2, 1, 2, 1};
        const float f = chords[c][idx[note]] * (note >= 4 ? 2.0f : 1.0f);
        const float pluck = (std::sin(2 * kPi * f * since) + 0.3f * std::sin(4 * kPi * f * since)) *
                            std::exp(-since * 4.5f);
        // The pad runs on unwrapped time. Its swell is zero at the bar lines and full mid-bar,
        // which hides the change of chord pitch.
        const float pad = (std::sin(2 * kPi * chords[c][0] * 0.5f * T(i)) +
                           0.6f * std::sin(2 * kPi * chords[c][2] * 0.5f * T(i))) *
                          (0.5f - 0.5f * std::cos(2 * kPi * inBar / bar));
        s[i] = lp(pluck * 0.45f + pad * 0.2f);
    }
    MakeLoop(s, 0.5f);
    return s;
}

std::vector<float> Drone(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 1.0f));
    OnePole wind(240), rumble(60);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float tones = std::sin(2 * kPi * 40 * t) + 0.6f * std::sin(2 * kPi * 60.5f * t) +
                            0.3f * std::sin(2 * kPi * 81.125f * t);
        const float gust = 0.5f + 0.5f * std::sin(2 * kPi * t / length * 2 + std::sin(t));
        s[i] = tones * 0.25f * (0.8f + 0.2f * std::sin(2 * kPi * t / length)) +
               wind(rnd()) * 2.5f * gust + rumble(rnd()) * 2.0f;
    }
    MakeLoop(s, 1.0f);
    return s;
}

std::vector<float> Knock(uint32_t hash, Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    // The seed's hash also sets the pitch, from 90 to 289 Hz.
    const float hz = 90.0f + static_cast<float>(hash % 200);
    OnePole lp(600);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        s[i] = (std::sin(2 * kPi * hz * t) + lp(rnd()) * 2) * std::exp(-t * 16);
    }
    return s;
}

// A slow, never-repeating wander in 0..1: random points `every` seconds apart, eased between.
struct Drift {
    Noise rnd;
    size_t every;
    float a, b;
    size_t at = 0;
    // `a` and `b` are drawn in the initialisers, which works because `rnd` is declared first. The
    // seed is forced odd, hence non-zero, and the span is at least one sample, so the division
    // below has a non-zero divisor.
    Drift(uint32_t seed, float seconds)
        : rnd{seed | 1u}, every(std::max<size_t>(Len(seconds), 1)), a(Next()), b(Next()) {}
    float Next() { return 0.5f + 0.5f * rnd(); }
    float operator()() {
        // On reaching the end the old target becomes the start, so the output does not jump; the
        // cosine easing is flat at both ends, so the slope does not either. Half way, k is 0.5 and
        // the result is the mean of `a` and `b`.
        if (++at >= every) {
            at = 0;
            a = b;
            b = Next();
        }
        const float k = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(at) / every);
        return a + (b - a) * k;
    }
};

// Ambience beds: long, layered and slowly modulated, with events at random moments, so a
// minute of one never sounds a loop.
std::vector<float> Wind(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 2.0f));
    BandPass body(400, 0.7f), whistle(900, 18);
    OnePole rumble(70);
    // The seeds come from the state without a draw, and the different constants send the drifts
    // along separate paths.
    Drift gust(rnd.state ^ 0x51u, 3.7f), pitch(rnd.state ^ 0x77u, 6.1f),
        howl(rnd.state ^ 0x3u, 9.3f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float g = gust(), p = pitch();
        // Retuned once in 64 samples, 750 times a second, to spare the sine and cosine; i = 0
        // replaces the constructor's settings before the first sample.
        if (i % 64 == 0) {
            body.Tune(250 + 500 * p, 0.8f);
            whistle.Tune(600 + 900 * p * g, 14);
        }
        const float n = rnd();
        const float h = howl();
        // The whistle is silent until the howl drift passes 0.55; at 0.75 its gain is 0.5.
        s[i] = body(n) * (0.3f + 1.2f * g * g) + whistle(n) * 2.5f * std::max(0.0f, h - 0.55f) +
               rumble(rnd()) * 3.0f;
    }
    MakeLoop(s, 2.0f);
    return s;
}

std::vector<float> Drips(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 2.0f), 0.0f);
    OnePole cave(120);
    Drift swell(rnd.state ^ 0x9u, 7.3f);
    for (size_t i = 0; i < s.size(); ++i) s[i] = cave(rnd()) * 3.0f * (0.4f + 0.6f * swell());
    // Drops from the ceiling, each with a pitch of its own and a late echo off the walls.
    for (float t = 0.2f; t < length; t += 0.25f + 2.2f * (0.5f + 0.5f * rnd())) {
        const float hz = 900 + 1800 * (0.5f + 0.5f * rnd()),
                    amp = 0.25f + 0.5f * (0.5f + 0.5f * rnd());
        for (float echo : {0.0f, 0.19f + 0.1f * (0.5f + 0.5f * rnd())}) {
            const float a = echo > 0 ? amp * 0.3f : amp;
            float phase = 0;
            for (size_t k = 0; k < Len(0.09f); ++k) {
                const size_t i = Len(t + echo) + k;
                // Drops near the end ring on into the surplus that MakeLoop folds back; what falls
                // past it is dropped.
                if (i >= s.size()) break;
                const float tt = T(k);
                // The pitch starts at 2.5 times `hz` and settles onto it within a few hundredths
                // of a second: 1000 Hz begins at 2500.
                phase += hz * (1 + 1.5f * std::exp(-tt * 60)) / kRate;
                s[i] += std::sin(2 * kPi * phase) * std::exp(-tt * 45) * a;
            }
        }
    }
    MakeLoop(s, 2.0f);
    return s;
}

std::vector<float> Creaks(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 2.0f), 0.0f);
    OnePole room(90);
    Drift settle(rnd.state ^ 0x21u, 5.9f);
    for (size_t i = 0; i < s.size(); ++i) s[i] = room(rnd()) * 2.0f * (0.5f + 0.5f * settle());
    // The old house settles: boards and hinges creak now and then, a knock far off.
    for (float t = 0.5f; t < length; t += 2.5f + 6.0f * (0.5f + 0.5f * rnd())) {
        const float dur = 0.4f + 1.1f * (0.5f + 0.5f * rnd());
        BandPass wood(180 + 450 * (0.5f + 0.5f * rnd()), 7);
        const float base = 20 + 30 * (0.5f + 0.5f * rnd()),
                    amp = 0.4f + 0.6f * (0.5f + 0.5f * rnd());
        float phase = 0;
        for (size_t k = 0; k < Len(dur); ++k) {
            const size_t i = Len(t) + k;
            if (i >= s.size()) break;
            const float tt = T(k);
            phase += (base + 15 * std::sin(tt * 5.3f)) / kRate;
            const float stick = Saw(phase) > 0.75f ? 1.0f : 0.0f;
            s[i] += wood(stick + 0.05f * rnd()) * amp * std::sin(kPi * tt / dur);
        }
        // About one creak in four is followed by a knock, 0.7 s after it ends.
        if (rnd() > 0.5f) {
            OnePole thud(200);
            for (size_t k = 0; k < Len(0.25f); ++k) {
                const size_t i = Len(t + dur + 0.7f) + k;
                if (i >= s.size()) break;
                s[i] += thud(rnd()) * std::exp(-T(k) * 20) * 1.5f;
            }
        }
    }
    MakeLoop(s, 2.0f);
    return s;
}

std::vector<float> Hum(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 2.0f), 0.0f);
    OnePole air(500);
    Drift wobble(rnd.state ^ 0x44u, 4.3f), fan(rnd.state ^ 0x12u, 8.9f),
        tube(rnd.state ^ 0x6u, 2.9f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i), w = wobble();
        const float mains = std::sin(2 * kPi * 50 * t) + 0.5f * std::sin(2 * kPi * 100 * t + w) +
                            0.25f * std::sin(2 * kPi * 150 * t);
        const float buzz = (std::sin(2 * kPi * 100 * t) > 0.2f ? 1.0f : 0.0f) * 0.1f * tube();
        s[i] = mains * (0.2f + 0.1f * w) + buzz + air(rnd()) * (0.8f + 1.2f * fan());
    }
    // A monitor beeps somewhere down the corridor, never on a beat.
    for (float t = 3.0f; t < length; t += 5.0f + 9.0f * (0.5f + 0.5f * rnd()))
        for (size_t k = 0; k < Len(0.12f); ++k) {
            const size_t i = Len(t) + k;
            if (i >= s.size()) break;
            s[i] += std::sin(2 * kPi * 1250 * T(k)) * 0.12f * std::sin(kPi * T(k) / 0.12f);
        }
    MakeLoop(s, 2.0f);
    return s;
}

std::vector<float> Breath(Noise& rnd, float length) {
    std::vector<float> s(Len(length + 0.5f));
    BandPass throat(600, 2);
    Drift rasp(rnd.state ^ 0x8u, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        // In for 1.1 s, out for 1.5 s, a rasp in the throat.
        const float cycle = std::fmod(t, 2.6f);
        // Both half-sines are zero where they meet, so the filter's change from 900 to 500 Hz
        // falls in near silence.
        const float env = cycle < 1.1f ? std::sin(kPi * cycle / 1.1f) * 0.6f
                                       : std::sin(kPi * (cycle - 1.1f) / 1.5f);
        if (i % 64 == 0) throat.Tune(cycle < 1.1f ? 900.0f : 500.0f, 1.5f + 3 * rasp());
        s[i] = throat(rnd()) * env;
    }
    MakeLoop(s, 0.5f);
    return s;
}

std::vector<float> Heartbeat(float seconds) {
    std::vector<float> s(Len(seconds), 0.0f);
    for (auto [at, amp] : {std::pair{0.0f, 1.0f}, std::pair{0.17f, 0.7f}})
        for (size_t i = Len(at); i < s.size(); ++i) {
            const float t = T(i) - at;
            // Squaring `t` in the phase makes the pitch fall at twice the written slope: 48 - 20t
            // Hz, or 46 Hz after 0.1 s.
            s[i] += std::sin(2 * kPi * (48 - 10 * t) * t) * std::exp(-t * 24) * amp;
        }
    return s;
}

std::vector<float> Tick(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    // A noise burst about a millisecond long strikes this narrow filter, and its ring is the tick.
    BandPass tock(2600, 12);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = tock(rnd() * std::exp(-T(i) * 900)) * std::exp(-T(i) * 60);
    return s;
}

std::vector<float> Sting(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    // A dissonant stab of strings over a burst of noise: the scare's own crash.
    const float notes[] = {233.1f, 246.9f, 349.2f, 370.0f, 493.9f};
    OnePole lp(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        float v = 0;
        for (float f : notes) v += Saw(f * t * (1 + 0.004f * std::sin(t * 31)));
        const float env = std::min(1.0f, t * 200) * std::exp(-t * 1.6f);
        s[i] = lp(v * 0.25f + rnd() * std::exp(-t * 9) * 1.5f) * env;
    }
    return s;
}

std::vector<float> HeavyStep(Noise& rnd, float seconds) {
    std::vector<float> s(Len(seconds));
    OnePole lp(350);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        s[i] =
            lp(rnd()) * std::exp(-t * 20) * 2.0f + std::sin(2 * kPi * 45 * t) * std::exp(-t * 14);
    }
    return s;
}

// A step on a floor: a filtered scuff over a low thump, and for hard floors a short ring of
// the surface. Soil and grass swallow the heel; tiles click; wood booms hollow; metal rings.
std::vector<float> FloorStep(Noise& rnd, float seconds, float scuffHz, float decay, float thumpHz,
                             float ringHz, float ring) {
    std::vector<float> s(Len(seconds));
    OnePole lp(scuffHz * (0.85f + 0.3f * rnd()));
    BandPass body(ringHz, 12);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const float scuff = lp(rnd()) * std::exp(-t * decay);
        const float thump = std::sin(2 * kPi * thumpHz * t) * std::exp(-t * 30);
        // The ring is driven by the scuff and so fades after it; a `ring` of 0 leaves just scuff
        // and thump.
        s[i] = scuff + thump * 0.5f + body(scuff) * ring;
    }
    return s;
}

// An unknown style returns no samples and draws no noise, so Make can fall back to the recipe with
// the noise still at its seed.
std::vector<float> Styled(const eng::ClipRow& row, Noise& rnd) {
    const std::string& st = row.style;
    if (st == "wind") return Wind(rnd, row.seconds);
    if (st == "drips") return Drips(rnd, row.seconds);
    if (st == "creaks") return Creaks(rnd, row.seconds);
    if (st == "hum") return Hum(rnd, row.seconds);
    if (st == "breath") return Breath(rnd, row.seconds);
    if (st == "heartbeat") return Heartbeat(row.seconds);
    if (st == "tick") return Tick(rnd, row.seconds);
    if (st == "sting") return Sting(rnd, row.seconds);
    if (st == "heavy") return HeavyStep(rnd, row.seconds);
    // The numbers are scuff cutoff, scuff decay, thump pitch, ring pitch and ring strength: a
    // larger decay makes a shorter scuff.
    if (st == "soft") return FloorStep(rnd, row.seconds, 450, 22, 55, 200, 0.0f);
    if (st == "hard") return FloorStep(rnd, row.seconds, 2600, 55, 90, 1800, 1.5f);
    if (st == "wood") return FloorStep(rnd, row.seconds, 1200, 40, 110, 240, 3.0f);
    if (st == "metal") return FloorStep(rnd, row.seconds, 3000, 45, 80, 2900, 5.0f);
    return {};
}

}  // namespace

float SynthClip::seconds() const { return static_cast<float>(samples.size()) / kRate; }

const char* ClipSynth::KindName(Kind kind) { return eng::ClipKindName(kind); }

SynthClip ClipSynth::Make(const std::string& name) {
    return Make(eng::ClipTable::Content().RowOf(name));
}

SynthClip ClipSynth::Make(const eng::ClipRow& row) {
    const uint32_t hash = Hash(row.seed);
    Noise rnd{hash};
    const float seconds = row.seconds;
    SynthClip clip;
    if (!row.style.empty()) clip.samples = Styled(row, rnd);
    // The recipe is the fallback for an empty or unknown style. A kind with no case leaves the
    // clip empty, which Normalise accepts.
    if (clip.samples.empty()) switch (row.recipe) {
            case Kind::Footstep:
                clip.samples = Footstep(rnd, seconds);
                break;
            case Kind::Door:
                clip.samples = Door(rnd, seconds);
                break;
            case Kind::Pickup:
                clip.samples = Pickup(seconds);
                break;
            case Kind::Chase:
                clip.samples = Chase(rnd, seconds);
                break;
            case Kind::Scream:
                clip.samples = Scream(rnd, seconds);
                break;
            case Kind::Crow:
                clip.samples = Crow(rnd, seconds);
                break;
            case Kind::Glitch:
                clip.samples = Glitch(rnd, seconds);
                break;
            case Kind::Flicker:
                clip.samples = Flicker(rnd, seconds);
                break;
            case Kind::Music:
                clip.samples = Music(seconds);
                break;
            case Kind::Drone:
                clip.samples = Drone(rnd, seconds);
                break;
            case Kind::Knock:
                clip.samples = Knock(hash, rnd, seconds);
                break;
        }
    // Taken from the row, not from the generator: a looping row needs a generator that ends in
    // MakeLoop to join smoothly.
    clip.loopable = row.loop;
    const bool soft = row.recipe == Kind::Drone || row.recipe == Kind::Music;
    // A positive peak in the row wins. The default goes by `recipe` even when a style made the
    // samples: 0.6 for Drone and Music, else 0.85.
    Normalise(clip.samples, row.peak > 0 ? row.peak : soft ? 0.6f : 0.85f);
    return clip;
}

}  // namespace render
