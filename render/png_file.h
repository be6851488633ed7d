#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace karanlik {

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
    /// Writes `image`; false, with the reason in `error`, when the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image, std::string& error);
    /// Reads any PNG as RGBA; false, with the reason in `error`, when it cannot.
    static bool Read(const std::string& path, RgbaImage& image, std::string& error);
};

}  // namespace karanlik
