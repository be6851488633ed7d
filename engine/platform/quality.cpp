/*
 * Holds a current and a configured quality level for the whole process, both 2 at the start, and
 * refuses values outside 0 to kMaxLevel without changing either.
 */
#include "engine/platform/quality.h"

#include "engine/core/log.h"

namespace eng {
namespace {
struct QualityState {
    int level = 2;
    int configured = 2;
};
QualityState& S() {
    static QualityState s;
    return s;
}
bool Valid(int level) { return level >= 0 && level <= Quality::kMaxLevel; }
}  // namespace

int Quality::Level() { return S().level; }

void Quality::Set(int level) {
    if (!Valid(level)) {
        Log::Error("quality level ", level, " refused: it must be 0 to ", kMaxLevel);
        return;
    }
    // The configured level is left alone, so a later Reset undoes this change.
    S().level = level;
}

int Quality::Configured() { return S().configured; }

void Quality::SetConfigured(int level) {
    if (!Valid(level)) {
        Log::Error("configured quality level ", level, " refused: it must be 0 to ", kMaxLevel);
        return;
    }
    S().configured = level;
    S().level = level;
}

void Quality::Reset() { S().level = S().configured; }

}  // namespace eng
