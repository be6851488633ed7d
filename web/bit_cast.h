#pragma once
// The web build's libc++ (emscripten 3.1.6) lacks std::bit_cast although its clang has the
// builtin the standard one is made of. The web build includes this header before every C++
// file, as it does charconv.h.
#include <type_traits>
#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
