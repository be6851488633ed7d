#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/safe_file.h"

namespace eng {
namespace {

struct LogState {
    std::vector<Log::Line> history;
    int fd = -1;  // log.txt, open to append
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

// Keeps the newest whole lines of `file` that fit in `keep` bytes: only that tail is read,
// however large the file says it is, and it replaces the file by a rename.
void Trim(const std::filesystem::path& file, uintmax_t keep) {
    std::string error;
    const int fd = SafeFile::OpenRead(file, error, file.parent_path());
    if (fd < 0) return;
    struct stat st {};
    std::string tail;
    if (::fstat(fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) > keep) {
        tail.resize(static_cast<size_t>(keep));
        const off_t from = st.st_size - static_cast<off_t>(keep);
        size_t got = 0;
        for (ssize_t n; got < tail.size() && (n = ::pread(fd, tail.data() + got, tail.size() - got,
                                                          from + static_cast<off_t>(got))) > 0;)
            got += static_cast<size_t>(n);
        tail.resize(got);
        const size_t line = tail.find('\n');
        tail.erase(0, line == std::string::npos ? tail.size() : line + 1);
    }
    ::close(fd);
    if (static_cast<uintmax_t>(st.st_size) > keep) SafeFile::WriteAll(file, tail, error);
}

void CloseFile(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

// Opens log.txt to append, never waiting on what stands at its name nor writing through a
// link: a FIFO, a device, a directory or a link there leaves the log to stderr.
bool OpenFile(LogState& s) {
    struct stat st {};
    if (::lstat(s.path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        if (static_cast<uintmax_t>(st.st_size) > s.limit) Trim(s.path, s.limit / 2);
    }
    s.fd = ::open(s.path.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (s.fd < 0) return false;
    if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFile(s);
        return false;
    }
    s.size = static_cast<uintmax_t>(st.st_size);
    return true;
}

void WriteLine(LogState& s, const std::string& line) {
    SafeFile::WriteFd(s.fd, line + '\n');
    s.size += line.size() + 1;
    if (s.size > s.limit) {
        CloseFile(s);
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
    if (s.history.size() >= kHistoryLimit)
        s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
    s.history.push_back({level, std::string(text)});
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.fd >= 0) WriteLine(s, Stamp() + " [" + LevelName(level) + "] " + std::string(text));
}

void Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    CloseFile(s);
    if (file.empty()) return;
    s.path = file;
    if (!OpenFile(s)) {
        Write(LogLevel::Warning, "cannot open log file " + file.string() +
                                     " (not a file of its own); logging to stderr only");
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
