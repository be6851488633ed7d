/*
 * Guesses a sound's kind from its name and gives each kind its fixed traits: label, length,
 * looping and styles. ClipKindOf is the way in from a clip name, and its result is what the other
 * functions take. No state is kept, and a name that matches nothing still gets a kind.
 */
#include "engine/audio/clip_kind.h"

#include <cctype>
#include <initializer_list>

namespace eng {
namespace {
bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}
}  // namespace

ClipKind ClipKindOf(const std::string& name) {
    std::string n;
    // The cast matters: tolower is undefined for most negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Turkish dotless ı and other non-ASCII letters simply do not match; the words are ASCII.
    if (Has(n, {"step", "ayak", "adim"})) return ClipKind::Footstep;
    if (Has(n, {"door", "kapi"})) return ClipKind::Door;
    // Words match anywhere in the name and earlier lines win, so "keyboard" is a pick-up and
    // "door_key" a door. A word added here takes names away from the lines below.
    if (Has(n, {"key", "anahtar", "pick", "coin", "para"})) return ClipKind::Pickup;
    if (Has(n, {"chase", "kovala", "takip"})) return ClipKind::Chase;
    if (Has(n, {"scream", "cigl", "jump", "korku"})) return ClipKind::Scream;
    if (Has(n, {"crow", "karga"})) return ClipKind::Crow;
    if (Has(n, {"glitch"})) return ClipKind::Glitch;
    if (Has(n, {"flicker", "flash", "fener", "light"})) return ClipKind::Flicker;
    if (Has(n, {"music", "muzik", "menu"})) return ClipKind::Music;
    // The broadest words come last: "glitch_sound" has already returned as a glitch.
    if (Has(n, {"ambience", "ambi", "drone", "wind", "ruzgar", "ses", "sound"}))
        return ClipKind::Drone;
    return ClipKind::Knock;
}

// These labels are also the recipe names that ClipTable::RecipeNamed accepts, so changing one
// changes which table rows load.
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

// ClipStyleKnown searches this text, so the separator must stay a comma and one space.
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
    // Delimiters on both sides force whole-style matches: in ", heartbeat, tick," the style "tick"
    // is found and "beat" is not. A comma is refused because "heartbeat, tick" would otherwise
    // match as one style.
    const std::string all = ", " + ClipStyles(kind) + ",";
    return !style.empty() && style.find(',') == std::string::npos &&
           all.find(", " + style + ",") != std::string::npos;
}

}  // namespace eng
