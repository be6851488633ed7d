#pragma once
// Every harness defines these two; libFuzzer calls them, and so does the replay program that
// runs the saved inputs in the plain test build.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
