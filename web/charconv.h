#pragma once
// The web build's libc++ (emscripten 3.1.6) has <charconv> without its floating-point
// overloads: a float argument finds only the deleted bool one and fails to compile. The web
// build includes this header before every C++ file; it fills exactly that gap with the
// standard's semantics (shortest round-trip text, fixed or scientific whichever is shorter), so
// numbers print and parse as they do natively.
#include <charconv>

namespace webcompat {
// The implementations, under their own names so the native tests can hold them against the
// standard library's.
std::to_chars_result ShortestChars(char* first, char* last, float value);
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::from_chars_result ParseChars(const char* first, const char* last, float& value);
std::from_chars_result ParseChars(const char* first, const char* last, double& value);
}  // namespace webcompat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);
}  // namespace std
#endif
