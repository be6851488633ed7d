/*
 * Decodes the embedded PNG to RGBA with libpng's simplified API, wraps the pixels in an SDL
 * surface and hands that to the window. A failure on the way logs a warning and leaves the icon as
 * it was.
 */
#include "render/window_icon.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

// The launcher's 128-pixel PNG, written into the binary at configure time.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

namespace render {

void SetWindowIcon(SDL_Window* window) {
    if (!window) return;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) {
        eng::Log::Warning("window icon: ", image.message);
        return;
    }
    // Makes libpng convert to four bytes a pixel, red first, the layout RGBA32 names on either
    // byte order.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        eng::Log::Warning("window icon: ", image.message);
        png_image_free(&image);
        return;
    }
    // The surface borrows the buffer, so pixels must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        eng::Log::Warning("window icon: ", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

}  // namespace render
