// The play-script parser: any text either parses or is one syntax error with its place.
#include <cstdlib>
#include <string>
#include <variant>

#include "app/script.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = karanlik::ParseScript("fuzz.play", text);
    if (auto* error = std::get_if<karanlik::SyntaxError>(&parsed)) {
        if (error->line < 1 || error->column < 1 || error->message.empty()) std::abort();
    }
    return 0;
}
