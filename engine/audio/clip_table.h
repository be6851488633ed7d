#pragma once
// The clip table, content/sounds.json: every clip the game plays, by name, with what it is
// and how it is made. Comments are allowed.
//
//   {
//     "format": 1,
//     "clips": {
//       "maze_wind": {"kind": "ambience", "seconds": 8, "loop": true,
//                     "synth": {"recipe": "drone"}},
//       "door_open": {"kind": "effect", "seconds": 1.6, "synth": {"recipe": "door"}},
//       "whisper":   {"kind": "voice", "seconds": 2.4, "file": "sounds/whisper.wav"}
//     }
//   }
//
// The table is the only source of what a clip is. A clip no row names is an error that
// `karanlik check` reports; if one is played anyway it is a short knock, and the log says so
// once.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/clip_kind.h"

namespace eng {

/// One row of the clip table.
struct ClipRow {
    /// What the clip is to the mix: "music", "ambience", "effect" or "voice".
    std::string kind = "effect";
    /// One pass, in seconds [Limit: > 0]; headless runs time plays by it.
    float seconds = 0.3f;
    /// The clip runs seamlessly from its end into its start.
    bool loop = false;
    /// A sound file under the content folder ("sounds/whisper.wav"); empty when synthesized.
    std::string file;
    /// Synthesis: the recipe (footstep, door, pick-up, chase, scream, crow, glitch, flicker,
    /// music, drone, knock), the text seeding its noise (the clip's name unless given) and the
    /// loudest sample [Limit: 0..1] (0: the recipe's own, 0.6 for music and drones, else 0.85).
    ClipKind recipe = ClipKind::Knock;
    std::string seed;
    float peak = 0.0f;
    /// A variant of the recipe (eng::ClipStyles): the drone's long beds ("wind", "drips",
    /// "creaks", "hum", "breath"), the knock's "heartbeat" and "tick", the scream's "sting",
    /// the footstep's "heavy" (the creature) and its floors "soft", "hard", "wood" and "metal";
    /// empty for the recipe itself.
    std::string style;
};

/// The rows of content/sounds.json by clip name.
class ClipTable {
public:
    /// Reads a table; each problem is a line "FILE: CLIP: field: what", and a row with one is
    /// left out.
    static ClipTable Parse(const std::string& text, const std::string& fileLabel,
                           std::vector<std::string>& problems);
    /// Reads `file`; a missing file is an empty table (and a problem).
    static ClipTable Load(const std::filesystem::path& file, std::vector<std::string>& problems);

    /// The table of the content folder in use (its sounds.json), read on first use and again
    /// when the folder changes; its problems go to the log.
    static const ClipTable& Content();
    /// Replaces the content table until the content folder changes (tests).
    static void SetContent(ClipTable table);

    const ClipRow* Find(const std::string& clip) const;
    const std::unordered_map<std::string, ClipRow>& rows() const { return rows_; }

    /// The row a clip no row names is played by: a short knock seeded by its name.
    static ClipRow Missing(const std::string& clip);
    /// The row of `clip`: its own, or (with a warning, once per clip) Missing.
    ClipRow RowOf(const std::string& clip) const;

    /// A recipe by its name in the table; false when there is none of that name.
    static bool RecipeNamed(const std::string& name, ClipKind& out);

private:
    std::unordered_map<std::string, ClipRow> rows_;
};

}  // namespace eng
