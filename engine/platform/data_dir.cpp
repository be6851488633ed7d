#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace eng {
namespace {
std::filesystem::path& CurrentDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path DataDir::Resolve(const std::string& override, const std::string& app) {
    if (!override.empty()) return override;
    // Relative values are invalid by the XDG rules and would depend on where the game started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / app;
    const auto home = HomeDir();
    if (home.empty()) return std::filesystem::path(".local/share") / app;
    return home / ".local/share" / app;
}

std::string DataDir::Prepare(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return "";
    if (std::filesystem::exists(dir, ec)) return dir.string() + " exists and is not a directory";
    // Parents made on the way get the same user-only mode: the new tree is ours.
    const mode_t old = ::umask(077);
    std::filesystem::create_directories(dir, ec);
    ::umask(old);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    ::chmod(dir.c_str(), 0700);
    return "";
}

bool DataDir::Use(const std::filesystem::path& dir, bool withLogFile) {
    CurrentDir() = dir;
    if (const std::string error = Prepare(dir); !error.empty()) {
        Prefs::OpenInMemory();
        Log::Error("data directory unusable (", error,
                   "); the game keeps running and this session's progress is kept in memory only");
        return false;
    }
    // A store emptied to nothing reads as a fresh install; where earlier runs left their log,
    // that is lost progress, and worth a line.
    std::error_code ec;
    const auto store = dir / Prefs::kFileName, log = dir / "log.txt";
    const bool emptied =
        std::filesystem::is_regular_file(store, ec) && std::filesystem::file_size(store, ec) == 0 &&
        std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) > 0;
    if (withLogFile) Log::SetFile(log);
    const bool onFile = !Prefs::OpenIn(dir).inMemory();
    if (emptied)
        Log::Error("save store ", store.string(), " was empty although ", log.string(),
                   " shows earlier runs: the saved progress is gone and the game starts as a "
                   "fresh install");
    return onFile;
}

const std::filesystem::path& DataDir::Current() { return CurrentDir(); }

}  // namespace eng
