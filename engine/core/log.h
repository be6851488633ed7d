#pragma once
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The engine's log: stderr, `log.txt` in the data directory once it is known, and a
/// history that tests and the play-script runner read. One thread only.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    template <class... A>
    static void Info(const A&... parts) {
        Write(LogLevel::Info, Concat(parts...));
    }
    template <class... A>
    static void Warning(const A&... parts) {
        Write(LogLevel::Warning, Concat(parts...));
    }
    template <class... A>
    static void Error(const A&... parts) {
        Write(LogLevel::Error, Concat(parts...));
    }

    static void Write(LogLevel level, std::string_view text);

    /// Appends every later line to `file` (created if missing), each with its local date and
    /// time, after a header line that marks the run's start. An empty path closes it.
    static void SetFile(const std::filesystem::path& file);
    /// The header's text ("karanlik 0.1.0, content …"); set before `SetFile`.
    static void SetRunHeader(std::string header);
    /// The file is kept under `bytes`: once past it, the oldest lines go, down to half.
    static void SetFileLimit(uintmax_t bytes);
    static constexpr uintmax_t kDefaultFileLimit = 1 << 20;
    /// Lines below `level` are not echoed to stderr (history and file keep them all).
    static void SetStderrLevel(LogLevel level);
    /// Turns the stderr echo off entirely (the runner prints its own narrative).
    static void SetStderrEnabled(bool enabled);

    /// Everything logged since the last ClearHistory (bounded; the oldest lines drop off).
    static const std::vector<Line>& History();
    static void ClearHistory();
    /// True when some line since ClearHistory contains `text`.
    static bool Contains(std::string_view text);
    static int CountErrors();

    static const char* LevelName(LogLevel level);

    template <class... A>
    static std::string Concat(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace eng
