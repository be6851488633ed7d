/*
 * Checks how the table of sounds is read from JSON: what a good row yields, which defaults fill
 * its gaps, how a bad row is reported, and how a row's length reaches headless playback. The local
 * Parse helper wraps bare rows in the surrounding file format, so each test writes only the rows
 * it cares about. Problems go into a list passed by the caller instead of stopping the read, and
 * good rows survive beside bad ones. The last test swaps the table that Audio reads and has to put
 * the shipped one back.
 */
#include "engine/audio/clip_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

// `clips` is the inside of the "clips" object: rows separated by commas, without the outer braces.
// Problem lines begin with the file name given here.
ClipTable Parse(const std::string& clips, std::vector<std::string>& problems) {
    return ClipTable::Parse("{\"format\": 1, \"clips\": {" + clips + "}}", "sounds.json", problems);
}

TEST(ClipTable, ARowGivesKindLengthLoopAndHowTheClipIsMade) {
    std::vector<std::string> problems;
    const ClipTable t = Parse(R"(
        "wind": {"kind": "ambience", "seconds": 12, "synth": {"recipe": "drone"}},
        "creak": {"kind": "effect", "seconds": 2, "loop": true,
                  "synth": {"recipe": "door", "seed": "old door", "peak": 0.5}},
        "whisper": {"kind": "voice", "seconds": 2.4, "file": "sounds/whisper.wav"})",
                              problems);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    // Stops the test here if a row is lost, because the lookups below dereference what Find
    // returns, and Find gives null for an unknown name.
    ASSERT_EQ(t.rows().size(), 3u);
    // A reference into `t`, so the table has to stay alive while it is used.
    const ClipRow& wind = *t.Find("wind");
    EXPECT_EQ(wind.kind, "ambience");
    EXPECT_FLOAT_EQ(wind.seconds, 12);
    EXPECT_TRUE(wind.loop) << "a drone loops unless its row says otherwise";
    EXPECT_EQ(wind.recipe, ClipKind::Drone);
    EXPECT_EQ(wind.seed, "wind") << "the noise is seeded by the clip's name by default";
    const ClipRow& creak = *t.Find("creak");
    EXPECT_TRUE(creak.loop);
    EXPECT_EQ(creak.seed, "old door");
    EXPECT_FLOAT_EQ(creak.peak, 0.5f);
    EXPECT_EQ(t.Find("whisper")->file, "sounds/whisper.wav");
    EXPECT_EQ(t.Find("thunder"), nullptr);

    // A clip without a row is a knock, whatever its name says, and the log says so once.
    Log::ClearHistory();
    // Where Find gives null, RowOf makes up a row: a knock of the standard knock length, seeded by
    // the name that was asked for.
    const ClipRow missing = t.RowOf("karga_sesi");
    EXPECT_EQ(missing.recipe, ClipKind::Knock);
    EXPECT_FLOAT_EQ(missing.seconds, ClipKindSeconds(ClipKind::Knock));
    EXPECT_EQ(missing.seed, "karga_sesi");
    t.RowOf("karga_sesi");
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::Contains("clip \"karga_sesi\" has no row"));
    EXPECT_EQ(t.RowOf("wind").seconds, 12);
}

TEST(ClipTable, ABadRowIsReportedWithItsClipAndFieldAndLeftOut) {
    // Each row breaks one rule and is paired with the whole line it must produce: file, clip,
    // field where there is one, then what was expected and found. A length of 0 is refused, a row
    // needs exactly one of "synth" and "file", and a path that climbs out with ".." is refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"("a": {"kind": "noise", "seconds": 1, "synth": {"recipe": "door"}})",
         R"(sounds.json: a: kind: expected "music", "ambience", "effect" or "voice", found "noise")"},
        {R"("a": {"kind": "effect", "synth": {"recipe": "door"}})",
         "sounds.json: a: seconds: missing"},
        {R"("a": {"kind": "effect", "seconds": 0, "synth": {"recipe": "door"}})",
         "sounds.json: a: seconds: expected a length in seconds (0 to 600), found 0"},
        {R"("a": {"kind": "effect", "seconds": 1})",
         R"(sounds.json: a: expected "synth" or "file")"},
        {R"("a": {"kind": "effect", "seconds": 1, "file": "a.wav", "synth": {"recipe": "door"}})",
         R"(sounds.json: a: both "synth" and "file")"},
        {R"("a": {"kind": "effect", "seconds": 1, "file": "../../etc/a.wav"})",
         R"(sounds.json: a: file: expected a path inside the content folder ("sounds/NAME.wav"), found "../../etc/a.wav")"},
        {R"("a": {"kind": "effect", "seconds": 1, "synth": {"recipe": "bell"}})",
         "sounds.json: a: synth.recipe: unknown recipe \"bell\" (known: footstep, door, pick-up, "
         "chase, scream, crow, glitch, flicker, music, drone, knock)"},
        {R"("a": {"kind": "effect", "seconds": 1, "synth": {"recipe": "door", "peak": 2}})",
         "sounds.json: a: synth.peak: expected a level above 0, at most 1, found 2"},
        {R"("a": {"kind": "effect", "seconds": 1, "volume": 1, "synth": {"recipe": "door"}})",
         "sounds.json: a: volume: unknown key (known: kind, seconds, loop, synth, file)"},
    };
    for (auto [row, line] : cases) {
        std::vector<std::string> problems;
        // The good row follows the bad one, so it is found only if reading goes on after the
        // problem.
        const ClipTable t = Parse(std::string(row) + R"(, "ok": {"kind": "effect", "seconds": 1,
                                  "synth": {"recipe": "knock"}})",
                                  problems);
        // Exactly one line: a bad row must not set off further complaints about itself or its
        // neighbour.
        EXPECT_THAT(problems, ::testing::ElementsAre(line)) << row;
        EXPECT_EQ(t.Find("a"), nullptr) << row;
        EXPECT_TRUE(t.Find("ok")) << "the other rows stay: " << row;
    }
    std::vector<std::string> problems;
    // Text that breaks off cannot give any rows, so there is one problem for the whole file. Only
    // the start of the line is compared, as the rest depends on the JSON parser.
    ClipTable::Parse("{\"clips\": [", "sounds.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], ::testing::StartsWith("sounds.json: not valid JSON: "));
}

TEST(ClipTable, HeadlessPlaysLastAsLongAsTheContentRowSays) {
    std::vector<std::string> problems;
    // Replaces the table used by the whole process, not just by this test, which is why the
    // shipped table is loaded again at the end.
    ClipTable::SetContent(
        Parse(R"("long_creak": {"kind": "effect", "seconds": 3.5, "synth": {"recipe": "door"}})",
              problems));
    // 3.5 has an exact binary form, so the comparison holds even if the length passes through a
    // float on the way.
    EXPECT_DOUBLE_EQ(Audio::ClipLength("long_creak"), 3.5);
    EXPECT_DOUBLE_EQ(Audio::ClipLength("short_door"), ClipKindSeconds(ClipKind::Knock))
        << "no row: a knock, whatever its name says";
    // Must come after the checks on the made-up table. It restores the shipped rows for whatever
    // runs later and also proves that they parse without problems.
    ClipTable::SetContent(ClipTable::Load(ContentRoot() / "sounds.json", problems));
    EXPECT_THAT(problems, ::testing::IsEmpty()) << "content/sounds.json reads cleanly";
}

}  // namespace
