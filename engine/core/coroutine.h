#pragma once
// C++20 coroutines under one name for every toolchain the game builds with: the standard header
// where the library has it, the older experimental one otherwise (emscripten's libc++ of the
// web build has only that, with the same types in std::experimental).
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
// Its clang warns at every coroutine that the experimental names will go; the web build
// silences that warning.
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
