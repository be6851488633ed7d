#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

/// An RGBA picture, 8 bits a channel, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4

    /// True when every pixel has the same colour (a blank or failed frame).
    bool IsOneColour() const;
};

/// Reads and writes PNG files with libpng.
class PngFile {
public:
    /// The widest and tallest picture read unless told otherwise, pixels: 64 MB as RGBA.
    static constexpr int kMaxSide = 4096;
    /// Writes `image` whole or not at all (beside the file, then renamed over it, so a link in
    /// its place is replaced and never written through); false, with the reason in `error`,
    /// when the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image, std::string& error);
    /// Reads any PNG as RGBA; false, with the reason in `error`, when it cannot, when it is no
    /// regular file (a FIFO, a device: refused without waiting), or when its header declares
    /// more than `maxSide` pixels either way, found before anything is allocated for it.
    /// With `within`, a link leading out of that folder is refused too.
    static bool Read(const std::string& path, RgbaImage& image, std::string& error,
                     int maxSide = kMaxSide, const std::filesystem::path& within = {});
};

}  // namespace render
