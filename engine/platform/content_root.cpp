#include "engine/platform/content_root.h"

#include <system_error>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

// Under node the program is its .js file's folder (the real file system's); a browser page has
// none, and its content sits in the virtual file system's working folder.
// JavaScript, which the C++ style would break:
// clang-format off
EM_JS(char*, KaranlikScriptDir, (), {
    if (typeof process === 'undefined' || !process.versions || !process.versions.node) return 0;
    return allocateUTF8(scriptDirectory);
});
// clang-format on
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {
fs::path& RootOverride() {
    static fs::path root;
    return root;
}

bool HoldsScenes(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

fs::path FindContent() {
    const fs::path bin = BinaryDir();
    if (bin.empty()) return "content";
    const fs::path installed = (bin / KARANLIK_INSTALLED_CONTENT).lexically_normal();
    if (HoldsScenes(installed)) return installed;
    for (fs::path dir = bin; !dir.empty(); dir = dir.parent_path()) {
        if (HoldsScenes(dir / "content")) return dir / "content";
        // The parent of the root directory is the root itself, so without this check the loop
        // would never end.
        if (dir == dir.parent_path()) break;
    }
    // Nothing found: name the installed place, so the error says where it was looked for.
    return installed;
}
}  // namespace

fs::path BinaryDir() {
#ifdef __EMSCRIPTEN__
    char* dir = KaranlikScriptDir();
    if (!dir) return {};
    fs::path p = fs::path(dir).lexically_normal();
    std::free(dir);
    return p.has_filename() ? p : p.parent_path();
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path ContentRoot() {
    if (!RootOverride().empty()) return RootOverride();
    static const fs::path found = FindContent();
    return found;
}

void SetContentRoot(fs::path root) { RootOverride() = std::move(root); }

}  // namespace eng
