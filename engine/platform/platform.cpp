/*
 * Brings up the shared services at start, then passes frame time to the ad and review services and
 * collects finished link openers as frames go by. Settings load last, and theirs is the only
 * failure returned to the caller.
 */
#include "engine/platform/platform.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/links.h"
#include "engine/platform/review.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/platform/settings.h"

namespace eng {

std::string StartPlatform(const PlatformOptions& options) {
    Culture::Choose(options.culture);
    if (options.seed) Random::Seed(*options.seed);
    DataDir::Use(DataDir::Resolve(options.dataDir, options.appName), options.logFile);
    std::string error;
    auto settings = Settings::Load(
        options.settingsFile.empty() ? Settings::DefaultFile() : options.settingsFile, error);
    if (!settings) return error;
    Settings::Use(std::move(*settings));
    return "";
}

void PlatformPump::DeliverResults(Scene&) {
    // Unscaled time, so slowing or pausing game time does not hold back pending results.
    const double dt = Time::unscaledDelta();
    RewardedAds::Get().Pump(dt);
    ReviewService::Get().Pump(dt);
}

void PlatformPump::EndFrame(Scene&) { XdgLinkOpener::Reap(); }

}  // namespace eng
