/*
 * Checks the two judgements behind a sound caption: the side a sound comes from and how strongly
 * it is heard. PlaceOf takes the ear's transform and a point, HeardGain a source and a distance.
 * Neither test loads a scene or plays anything.
 */
#include "game/audio/Captions.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"

using namespace eng;
using game::Captions;

namespace {

// The ear at (10, 1, 10) facing -X (turned 90° left), so "ahead" is -X and "left" is -Z.
TEST(Captions, WhereASoundIsIsTakenFromTheEarsFacing) {
    Scene s("t");
    Object& ear = s.CreateObject("Ear");
    ear.transform.localPosition = {10, 1, 10};
    ear.transform.SetLocalEulerAngles({0, -90, 0});
    struct Case {
        glm::vec3 at;
        int place;
        const char* what;
    } cases[] = {
        {{5, 1, 10}, 0, "ahead"},
        {{15, 3, 10}, 1, "behind, higher up"},
        {{10, 1, 5}, 2, "left"},
        {{10, 1, 15}, 3, "right"},
        {{10.5f, 4, 10}, 4, "at the ear, above it"},
    };
    // The yaw's sign decides which side is left, so it is checked before any case relies on it.
    ASSERT_NEAR(ear.transform.forward().x, -1.0f, 1e-4f);
    for (const Case& c : cases)
        EXPECT_EQ(Captions::PlaceOf(ear.transform, c.at), c.place) << c.what;
}

TEST(Captions, ASoundIsCaptionedAsFarAsItsRollOffCarriesIt) {
    Scene s("t");
    auto& src = s.CreateObject("S").AddComponent<AudioSource>();
    src.volume = 0.0f;  // the player's volume does not hide a caption
    src.minDistance = 2;
    src.maxDistance = 12;
    struct Case {
        float blend;
        const char* rolloff;
        float distance, gain;
    } cases[] = {
        {1, "logarithmic", 1, 1.0f}, {1, "logarithmic", 8, 0.25f},  {1, "logarithmic", 13, 0.0f},
        {1, "linear", 7, 0.5f},      {0, "logarithmic", 100, 1.0f}, {0.5f, "linear", 12, 0.5f},
    };
    // With distances 2 and 12, logarithmic at 8 gives 2 / 8 = 0.25 and linear at 7 gives (12 - 7)
    // / 10 = 0.5. Half blend at 12 mixes 0 with full gain.
    for (const Case& c : cases) {
        src.spatialBlend = c.blend;
        src.rolloff = c.rolloff;
        EXPECT_NEAR(Captions::HeardGain(src, c.distance), c.gain, 1e-4f)
            << c.rolloff << " blend " << c.blend << " at " << c.distance << " m";
    }
}

}  // namespace
