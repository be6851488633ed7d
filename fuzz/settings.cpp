// The settings file: any text is either settings within their limits or one error naming
// the file.
#include "engine/platform/settings.h"

#include <cstdlib>
#include <string>

#include "engine/platform/quality.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto settings = eng::Settings::Parse(text, "settings.json", error);
    if (!settings && error.rfind("settings.json: ", 0) != 0) std::abort();
    if (settings &&
        (settings->qualityLevel < 0 || settings->qualityLevel > eng::Quality::kMaxLevel))
        std::abort();
    return 0;
}
