#pragma once
#include <string>

namespace eng {

/// The synthesizer's recipes. A clip's row of the clip table (eng::ClipTable) names its
/// recipe; a clip without a row gets one read from the words in its name (English or the
/// game's Turkish), first match wins:
///   step, ayak, adim → footstep        door, kapi → creaking door     key, anahtar, pick,
///   coin, para → pick-up chime         chase, kovala, takip → chase   scream, cigl, jump,
///   korku → scream                     crow, karga → crows            glitch → glitch
///   flicker, flash, fener, light → flicker     music, muzik, menu → menu music
///   ambience, ambi, drone, wind, ruzgar, ses, sound → ambience drone
/// Any other name is a short dull knock. The window synthesizes each kind; headless runs
/// only need to know how long it plays, so both agree on when a clip has finished.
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

ClipKind ClipKindOf(const std::string& name);
const char* ClipKindName(ClipKind kind);
/// How long one play of the kind lasts (one pass, for the kinds that loop).
float ClipKindSeconds(ClipKind kind);
/// Chase, music and drones run seamlessly from their end into their start.
bool ClipKindLoops(ClipKind kind);
/// The styles a recipe can be made in, comma-separated ("" when none).
std::string ClipStyles(ClipKind kind);
bool ClipStyleKnown(ClipKind kind, const std::string& style);

}  // namespace eng
