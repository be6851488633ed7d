// The culture's date-and-time reader and number formats. The input's first byte picks the
// culture, the rest is a date text; the same bytes are read as a number too. What a culture
// reads back, it must write back to the same date.
#include "engine/platform/culture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& all = eng::Culture::All();
    const eng::Culture& culture = all[data[0] % all.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    eng::Culture::Find(text);
    if (auto t = culture.ParseDateTime(text)) {
        const std::string written = culture.FormatDateTime(*t);
        auto again = culture.ParseDateTime(written);
        if (!again || culture.FormatDateTime(*again) != written) std::abort();
    }
    double value = 0;
    if (size - 1 >= sizeof value) {
        std::memcpy(&value, data + 1, sizeof value);
        if (culture.FormatN0(value).empty() || culture.FormatF0(value).empty()) std::abort();
    }
    return 0;
}
