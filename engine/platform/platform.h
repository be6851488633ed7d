#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/app.h"

namespace eng {

/// The options every command of the app shares.
struct PlatformOptions {
    std::string dataDir;                 ///< --data-dir; empty: the XDG default
    std::string culture;                 ///< --culture; empty: LC_ALL / LANG / en-US
    std::optional<uint64_t> seed;        ///< --seed
    std::string appName = "karanlik";    ///< the data directory's name under XDG_DATA_HOME
    std::filesystem::path settingsFile;  ///< empty: content/settings.json of the source tree
    bool logFile = true;                 ///< write log.txt in the data directory
};

/// Sets up the platform services for a run: the culture, the random seed, the data
/// directory with its log and save store, and the settings (which also set the quality
/// level). Returns "" or the settings error (naming the file and key); the other steps
/// never fail, they fall back and log why.
std::string StartPlatform(const PlatformOptions& options);

/// Delivers the platform's asynchronous results (ads, review flow) once a frame, at step 6,
/// after every OnFrame and just before the sequences resume, so no callback ever runs inside
/// a component's own call and a sequence waiting for a result resumes in the same step.
class PlatformPump : public EngineSystem {
public:
    void DeliverResults(Scene&) override;
    /// Collects finished link openers.
    void EndFrame(Scene&) override;
};

}  // namespace eng
