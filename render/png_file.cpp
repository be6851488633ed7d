/*
 * Writes RGBA pictures row by row through libpng's classic interface and reads them through its
 * simplified one, which converts what the file holds to 8-bit RGBA. Read changes the caller's
 * image only after decoding has succeeded.
 */
#include "render/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace karanlik {

bool RgbaImage::IsOneColour() const {
    // Under 8 bytes there is no second pixel to differ, so an empty image counts as one colour
    // too.
    if (pixels.size() < 8) return true;
    for (size_t i = 4; i + 3 < pixels.size(); i += 4)
        if (std::memcmp(&pixels[i], &pixels[0], 4) != 0) return false;
    return true;
}

namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool PngFile::Write(const std::string& path, const RgbaImage& image, std::string& error) {
    // The row pointers below rely on this exact size: a 2 x 3 picture must hold 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "empty or inconsistent image";
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    // Built before setjmp, so that a jump back out of libpng never skips the construction or
    // destruction of this vector.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
    // With no error handler given, libpng reports a failure by jumping back here, where setjmp
    // then returns non-zero. The calls from here to the final destroy depend on it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stdio buffer. Flushing here lets a full disk be
    // reported, as FileCloser ignores the result of fclose.
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, RgbaImage& image, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = "cannot read " + path + ": " + img.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works from the format: at 4 bytes a pixel, 10 x 10
    // needs 400. The row stride of 0 below means rows without padding.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        error = "cannot decode " + path + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    image.width = static_cast<int>(img.width);
    image.height = static_cast<int>(img.height);
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace karanlik
