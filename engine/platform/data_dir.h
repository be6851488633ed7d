#pragma once
#include <filesystem>
#include <string>

namespace eng {

/// The directory every file the game writes goes to (the save store, log.txt).
class DataDir {
public:
    /// `override` when not empty (--data-dir), else $XDG_DATA_HOME/`app` when that is an
    /// absolute path, else ~/.local/share/`app`.
    static std::filesystem::path Resolve(const std::string& override, const std::string& app);
    /// Creates `dir` and its parents when missing, readable by the user only. Returns "" or
    /// what went wrong.
    static std::string Prepare(const std::filesystem::path& dir);
    /// Makes `dir` the data directory: prepares it, sends the log to its log.txt and opens
    /// its save store. When the directory cannot be made, logs so once and keeps the save
    /// store in memory. Returns whether the store has a file behind it.
    static bool Use(const std::filesystem::path& dir, bool withLogFile = true);
    /// The directory last given to Use; empty before.
    static const std::filesystem::path& Current();
};

}  // namespace eng
