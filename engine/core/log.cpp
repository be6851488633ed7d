/*
 * Sends each log line to the in-memory history, to stderr and to a file, as far as the last two
 * are turned on. All functions share the one LogState that State() returns. SetFile writes the run
 * header at once, so the header has to be set before it. Whenever the file passes its limit, it is
 * closed, cut to its newest half and opened again.
 */
#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

namespace eng {
namespace {

struct LogState {
    std::vector<Log::Line> history;
    std::unique_ptr<std::ofstream> file;
    std::filesystem::path path;
    std::string header = "run started";
    uintmax_t limit = Log::kDefaultFileLimit;
    uintmax_t size = 0;  ///< of the file as written so far
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

constexpr size_t kHistoryLimit = 20000;

// Local wall-clock time to the millisecond: the log is read against what the player did,
// whatever clock the game itself is given.
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    // strftime returns the length without the terminating null, so the milliseconds overwrite that
    // null and continue the text.
    std::snprintf(buf + n, sizeof buf - n, ".%03d", static_cast<int>(ms.count()));
    return buf;
}

// Keeps the newest whole lines of `file` that fit in `keep` bytes.
void Trim(const std::filesystem::path& file, uintmax_t keep) {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    in.close();
    if (all.size() <= keep) return;
    size_t from = all.size() - keep;
    // Moves the cut past the next newline so that no partial line survives: keeping 5 bytes of
    // "aa\nbbb\ncc\n" starts at index 5, inside "bbb", and leaves "cc\n". If no newline follows,
    // nothing is kept.
    from = all.find('\n', from);
    from = from == std::string::npos ? all.size() : from + 1;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(all.data() + from, static_cast<std::streamsize>(all.size() - from));
}

void OpenFile(LogState& s) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(s.path, ec);
    // Cutting to half the limit leaves room to grow, so the file is not rewritten for each new
    // line.
    if (!ec && size > s.limit) Trim(s.path, s.limit / 2);
    s.file = std::make_unique<std::ofstream>(s.path, std::ios::app);
    s.size = std::filesystem::file_size(s.path, ec);
    if (ec) s.size = 0;
}

void WriteLine(LogState& s, const std::string& line) {
    *s.file << line << '\n';
    s.file->flush();
    s.size += line.size() + 1;
    if (s.size > s.limit) {
        // The stream is closed first because OpenFile may rewrite the file; the flush above has
        // already handed over the last line.
        s.file.reset();
        OpenFile(s);
    }
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Drops the oldest 10000 lines in one go once 20000 are held, so the cost of shifting the
    // vector is not paid on each write.
    if (s.history.size() >= kHistoryLimit)
        s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
    s.history.push_back({level, std::string(text)});
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file && *s.file)
        WriteLine(s, Stamp() + " [" + LevelName(level) + "] " + std::string(text));
}

void Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    s.file.reset();
    if (file.empty()) return;
    s.path = file;
    OpenFile(s);
    if (!*s.file) {
        // Dropped before the warning is written, so that Write does not try the failed stream.
        s.file.reset();
        Write(LogLevel::Warning,
              "cannot open log file " + file.string() + "; logging to stderr only");
        return;
    }
    WriteLine(s, Stamp() + " ===== " + s.header + " =====");
}

void Log::SetRunHeader(std::string header) { State().header = std::move(header); }
void Log::SetFileLimit(uintmax_t bytes) { State().limit = bytes; }

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
const std::vector<Log::Line>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

bool Log::Contains(std::string_view text) {
    for (const auto& line : State().history)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::CountErrors() {
    int n = 0;
    for (const auto& line : State().history) n += line.level == LogLevel::Error;
    return n;
}

}  // namespace eng
