#pragma once
#include <string>

namespace eng {

/// The synthesizer's recipes. A clip's row of the clip table (eng::ClipTable) names its
/// recipe; nothing is read from a clip's name. The window synthesizes each kind; headless
/// runs only need to know how long it plays, so both agree on when a clip has finished.
enum class ClipKind {
    Footstep,
    Door,
    Pickup,
    Chase,
    Scream,
    Crow,
    Glitch,
    Flicker,
    Music,
    Drone,
    Knock
};

const char* ClipKindName(ClipKind kind);
/// How long one play of the kind lasts (one pass, for the kinds that loop).
float ClipKindSeconds(ClipKind kind);
/// Chase, music and drones run seamlessly from their end into their start.
bool ClipKindLoops(ClipKind kind);
/// The styles a recipe can be made in, comma-separated ("" when none).
std::string ClipStyles(ClipKind kind);
bool ClipStyleKnown(ClipKind kind, const std::string& style);

}  // namespace eng
