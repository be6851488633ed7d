#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace eng {
namespace {

struct LogState {
    std::vector<Log::Line> history;
    std::unique_ptr<std::ofstream> file;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

constexpr size_t kHistoryLimit = 20000;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.history.size() >= kHistoryLimit) s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
    s.history.push_back({level, std::string(text)});
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file && *s.file) {
        *s.file << '[' << LevelName(level) << "] " << text << '\n';
        s.file->flush();
    }
}

void Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    s.file.reset();
    if (file.empty()) return;
    auto out = std::make_unique<std::ofstream>(file, std::ios::app);
    if (!*out) {
        Write(LogLevel::Warning, "cannot open log file " + file.string() + "; logging to stderr only");
        return;
    }
    s.file = std::move(out);
}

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
