/*
 * Keeps the current and the configured level in one process-wide state; out-of-range values are
 * logged and leave both untouched.
 */
#include "engine/platform/quality.h"

#include "engine/core/log.h"

namespace eng {
namespace {
struct QualityState {
    int level = 2;
    int configured = 2;
};
// Built on the first call, so static initialisers elsewhere can use it too.
QualityState& QualityStateOf() {
    static QualityState s;
    return s;
}
bool Valid(int level) { return level >= 0 && level <= Quality::kMaxLevel; }
}  // namespace

int Quality::Level() { return QualityStateOf().level; }

void Quality::Set(int level) {
    if (!Valid(level)) {
        Log::Error("quality level ", level, " refused: it must be 0 to ", kMaxLevel);
        return;
    }
    // `configured` stays as it was, so Reset can undo this.
    QualityStateOf().level = level;
}

int Quality::Configured() { return QualityStateOf().configured; }

void Quality::SetConfigured(int level) {
    if (!Valid(level)) {
        Log::Error("configured quality level ", level, " refused: it must be 0 to ", kMaxLevel);
        return;
    }
    QualityStateOf().configured = level;
    QualityStateOf().level = level;
}

// With 3 configured and 0 set since, the level returns to 3.
void Quality::Reset() { QualityStateOf().level = QualityStateOf().configured; }

}  // namespace eng
