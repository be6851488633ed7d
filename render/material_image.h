#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace render {

/// A surface material made by code: its colour and its relief, both square, tiling seamlessly,
/// and the same on every run (no randomness beyond a fixed hash).
struct MaterialImage {
    int size = 0;
    std::vector<uint8_t> albedo;  ///< colour in RGB, height in A (0 deep .. 255 proud), rows top
                                  ///< to bottom
    std::vector<uint8_t> normal;  ///< tangent-space normal in RGB (0.5 flat), height in A
    float tileMetres = 1.0f;      ///< how much wall one copy of the texture covers
    float reliefMetres = 0.0f;    ///< the height's range in metres; its slopes are the normals'
    float gloss = 0.0f;           ///< 0 matte .. 1 shiny: how much the flashlight glints

    /// Makes material `name` (one of eng::Visual::Materials()) at `size` × `size` pixels, a
    /// power of two; an unknown name makes a plain grey.
    static MaterialImage Make(const std::string& name, int size = 256);
};

}  // namespace render
