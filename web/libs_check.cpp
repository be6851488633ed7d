// Checks, under node, that the browser's libraries built from Debian's sources link together and
// work: text through SDL2_ttf with FreeType and HarfBuzz, FriBidi's reordering, a PNG written
// and read back, zlib. scripts/web.sh builds and runs it after building them.
//   node --no-experimental-fetch libs_check.js FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each failed check adds one and the run goes on, so a single pass reports every broken library;
// main turns the total into the exit status.
int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

void CheckZlib() {
    const std::string text(4000, 'k');
    // compressBound gives the worst-case packed size, so compress cannot run out of room.
    // packedSize goes in as the buffer's capacity and comes back as the bytes really written.
    std::vector<Bytef> packed(compressBound(text.size()));
    uLongf packedSize = packed.size();
    bool ok = compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                       text.size()) == Z_OK;
    std::string back(text.size(), '\0');
    uLongf backSize = back.size();
    ok = ok && uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(),
                          packedSize) == Z_OK;
    // 4000 equal bytes must shrink below 400, so data that was merely stored would not pass.
    Check(ok && back == text && packedSize < text.size() / 10, "zlib packs and unpacks");
}

void CheckHarfBuzz() {
    hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
    Check(hb_unicode_script(u, 0x0627) == HB_SCRIPT_ARABIC &&
              hb_unicode_script(u, 0x0915) == HB_SCRIPT_DEVANAGARI &&
              hb_unicode_script(u, 'k') == HB_SCRIPT_LATIN,
          "HarfBuzz names scripts");
}

void CheckFriBidi() {
    // "ab" then the Hebrew letters alef, bet: in a left-to-right line the Hebrew run reverses.
    const FriBidiChar logical[] = {'a', 'b', ' ', 0x05D0, 0x05D1};
    FriBidiChar visual[5] = {};
    FriBidiParType dir = FRIBIDI_PAR_LTR;
    const bool ok = fribidi_log2vis(logical, 5, &dir, visual, nullptr, nullptr, nullptr) != 0;
    // The Latin letter keeps its place while logical positions 3 and 4 swap: bet (0x05D1) comes
    // before alef (0x05D0).
    Check(ok && visual[0] == 'a' && visual[3] == 0x05D1 && visual[4] == 0x05D0,
          "FriBidi reorders a mixed line");
}

void CheckPng() {
    const int w = 4, h = 3;
    std::vector<uint8_t> pixels(w * h * 4);
    // The 48 bytes differ and wrap at 256: index 36 gives 252, index 37 gives 259, stored as 3.
    // Alpha varies too, so a lost or swapped channel shows up.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = w;
    out.height = h;
    out.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes into a buffer
    // of that size.
    bool ok = png_image_write_to_memory(&out, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> file(size);
    ok = ok && png_image_write_to_memory(&out, file.data(), &size, 0, pixels.data(), 0, nullptr);
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    ok = ok && png_image_begin_read_from_memory(&in, file.data(), size);
    // Reading the header sets the format to the file's own, so RGBA is chosen after it and before
    // PNG_IMAGE_SIZE, which depends on it: 4 * 3 * 4 = 48 bytes.
    in.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(in));
    ok = ok && png_image_finish_read(&in, nullptr, back.data(), 0, nullptr);
    Check(ok && in.width == w && in.height == h && back == pixels, "libpng writes and reads");
}

void CheckText(const char* fontFile) {
    bool ok = TTF_Init() == 0;
    TTF_Font* font = ok ? TTF_OpenFont(fontFile, 32) : nullptr;
    // A null font covers both a failed TTF_Init and a font that did not open.
    ok = font != nullptr;
    SDL_Surface* s = nullptr;
    if (font) {
        TTF_SetFontScriptName(font, "Latn");
        s = TTF_RenderUTF8_Blended(font, "Karanlık", SDL_Color{255, 255, 255, 255});
    }
    int lit = 0;
    if (s && s->format->BytesPerPixel == 4) {
        for (int y = 0; y < s->h; ++y) {
            // pitch counts bytes and may include padding, so rows are found by it, divided by 4
            // for 32-bit pixels, not by the width.
            const auto* row = static_cast<const uint32_t*>(s->pixels) + y * s->pitch / 4;
            for (int x = 0; x < s->w; ++x) lit += (row[x] & s->format->Amask) != 0;
        }
    }
    Check(ok && s && s->w > 60 && lit > 100, "SDL2_ttf draws a line with FreeType and HarfBuzz");
    if (!ok) std::printf("     %s\n", SDL_GetError());
    // The surface and the font are released before TTF_Quit shuts the library down.
    if (s) SDL_FreeSurface(s);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: libs_check FONT.ttf\n");
        // Status 2 marks wrong usage, apart from 1 for a failed check.
        return 2;
    }
    CheckZlib();
    CheckHarfBuzz();
    CheckFriBidi();
    CheckPng();
    CheckText(argv[1]);
    SDL_version v;
    SDL_GetVersion(&v);
    std::printf("SDL %d.%d.%d\n", v.major, v.minor, v.patch);
    return failures == 0 ? 0 : 1;
}
