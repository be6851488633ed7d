/*
 * Describes each synthesizer recipe without making a sound: its name, the length of one pass,
 * whether it loops and which styles it takes. The clip table matches names and checks styles
 * through these functions, and takes its defaults for looping and for clips without a row from
 * them.
 */
#include "engine/audio/clip_kind.h"

namespace eng {

// RecipeNamed matches the table's text against these names, so changing one makes the rows that
// use it fail to parse.
const char* ClipKindName(ClipKind kind) {
    switch (kind) {
        case ClipKind::Footstep:
            return "footstep";
        case ClipKind::Door:
            return "door";
        case ClipKind::Pickup:
            return "pick-up";
        case ClipKind::Chase:
            return "chase";
        case ClipKind::Scream:
            return "scream";
        case ClipKind::Crow:
            return "crow";
        case ClipKind::Glitch:
            return "glitch";
        case ClipKind::Flicker:
            return "flicker";
        case ClipKind::Music:
            return "music";
        case ClipKind::Drone:
            return "drone";
        case ClipKind::Knock:
            return "knock";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind is left out of the switch.
    return "knock";
}

float ClipKindSeconds(ClipKind kind) {
    switch (kind) {
        case ClipKind::Footstep:
            return 0.22f;
        case ClipKind::Door:
            return 1.6f;
        case ClipKind::Pickup:
            return 0.5f;
        case ClipKind::Chase:
            return 4.0f;
        case ClipKind::Scream:
            return 1.6f;
        case ClipKind::Crow:
            return 1.1f;
        case ClipKind::Glitch:
            return 0.9f;
        case ClipKind::Flicker:
            return 0.7f;
        case ClipKind::Music:
            return 16.0f;
        case ClipKind::Drone:
            return 8.0f;
        case ClipKind::Knock:
            return 0.3f;
    }
    return 0.3f;
}

bool ClipKindLoops(ClipKind kind) {
    return kind == ClipKind::Chase || kind == ClipKind::Music || kind == ClipKind::Drone;
}

// ClipStyleKnown searches this text as well, so the separator must stay a comma and one space.
std::string ClipStyles(ClipKind kind) {
    switch (kind) {
        case ClipKind::Drone:
            return "wind, drips, creaks, hum, breath";
        case ClipKind::Knock:
            return "heartbeat, tick";
        case ClipKind::Scream:
            return "sting";
        case ClipKind::Footstep:
            return "heavy, soft, hard, wood, metal";
        default:
            return "";
    }
}

bool ClipStyleKnown(ClipKind kind, const std::string& style) {
    // Wrapped in separators so that only whole names match: for Knock the text is ", heartbeat,
    // tick,", where "tick" is found but "beat" is not. Styles containing a comma are refused, or
    // "heartbeat, tick" would pass as one.
    const std::string all = ", " + ClipStyles(kind) + ",";
    return !style.empty() && style.find(',') == std::string::npos &&
           all.find(", " + style + ",") != std::string::npos;
}

}  // namespace eng
