// The page's entry: the save folder is loaded from IndexedDB first, then the game starts in
// the canvas. main returns at once; the browser drives the frames.
#include <memory>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/content_root.h"
#include "engine/platform/platform.h"
#include "engine/platform/view_settings.h"
#include "web/browser_store.h"
#include "web/run_browser.h"

namespace {

// Where the page's data puts the content, and where the saves live (IndexedDB).
constexpr const char* kContent = "/content";
constexpr const char* kData = "/data";

void Start(bool loaded) {
    eng::PlatformOptions options;
    options.dataDir = kData;
    if (const std::string error = eng::StartPlatform(options); !error.empty()) {
        eng::Log::Error(error);
        return;
    }
    if (!loaded)
        eng::Log::Warning("saves: IndexedDB unavailable; progress lasts as long as the page");
    eng::ViewSettings::LoadAll();
    static std::unique_ptr<eng::App> game = karanlik::MakeGameApp();
    render::web::RunBrowser(*game);
}

}  // namespace

int main() {
    eng::SetContentRoot(kContent);
    eng::Log::SetRunHeader(std::string("karanlik ") + KARANLIK_VERSION + " (browser) started");
    render::web::MountStore(kData, Start);
    return 0;
}
