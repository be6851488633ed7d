/*
 * Moves RGBA pixels between memory and PNG files. Write checks the buffer against its dimensions,
 * encodes into a ".part" file through libpng's row interface, and renames that over the target
 * once the stream has closed without error. Read uses libpng's simplified interface: header first,
 * then the size limit, then the pixels. Both report failure by returning false with a reason in
 * `error`.
 */
#include "render/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/safe_file.h"

namespace render {

// Compares each later pixel, alpha included, with the first. Fewer than 8 bytes is less than two
// pixels, so an empty image counts as one colour too.
bool RgbaImage::IsOneColour() const {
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
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "empty or inconsistent image";
        return false;
    }
    const std::string part = path + ".part";
    const int fd = eng::SafeFile::CreateFresh(part, error);
    std::unique_ptr<FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
    if (!file) {
        // fdopen takes over the descriptor only when it succeeds; after a failure it still has to
        // be closed here.
        if (fd >= 0) ::close(fd);
        if (error.empty()) error = "cannot open " + part + " for writing: " + std::strerror(errno);
        return false;
    }
    // Until renamed, the picture is only a part: any way out before that removes it.
    struct Part {
        const std::string& name;
        bool done = false;
        ~Part() {
            if (!done) ::unlink(name.c_str());
        }
    } unfinished{part};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    // Built before setjmp, because a longjmp past a vector constructed later would skip its
    // destructor. With a width of 3, row 2 starts at byte 2 * 3 * 4 = 24.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
    // The first pass returns 0 and goes on; an error in the libpng calls below jumps back here
    // with a nonzero value.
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
    // Buffered bytes may fail to reach the disk only now, so this comes before the rename. If the
    // flush fails, `file` still owns the stream and closes it; otherwise release() prevents a
    // second close.
    if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    unfinished.done = true;
    return true;
}

bool PngFile::Read(const std::string& path, RgbaImage& image, std::string& error, int maxSide,
                   const std::filesystem::path& within) {
    std::string why;
    const int fd = eng::SafeFile::OpenRead(path, why, within);
    std::unique_ptr<FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!file) {
        if (fd >= 0) ::close(fd);
        error = "cannot read " + path + ": " + (why.empty() ? std::strerror(errno) : why);
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // On failure libpng has already freed its own state, so png_image_free is needed only on the
    // later exits.
    if (!png_image_begin_read_from_stdio(&img, file.get())) {
        error = "cannot read " + path + ": " + img.message;
        return false;
    }
    // The header's word only: a few bytes may declare gigabytes.
    if (img.width > static_cast<png_uint_32>(maxSide) ||
        img.height > static_cast<png_uint_32>(maxSide)) {
        error = path + " declares " + std::to_string(img.width) + " × " +
                std::to_string(img.height) + " pixels; at most " + std::to_string(maxSide) +
                " either way are read";
        png_image_free(&img);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the byte count from it: 4 bytes a pixel, so
    // 2 × 3 pixels take 24.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        error = "cannot decode " + path + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    // `image` is first touched here, so a failed read leaves the caller's picture as it was.
    image.width = static_cast<int>(img.width);
    image.height = static_cast<int>(img.height);
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace render
