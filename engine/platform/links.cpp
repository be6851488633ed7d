/*
 * Checks web addresses and hands them to a replaceable opener, or prints them while headless.
 * Links::Open validates first, records the address, then either prints it or calls the opener held
 * in the shared state. The desktop opener starts a child process without waiting for it and keeps
 * its pid, so finished children are collected at the next open or whenever Reap is called.
 */
#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

#ifdef __EMSCRIPTEN__
// JavaScript, which the C++ style would break:
// clang-format off
EM_JS(void, OpenInBrowser, (const char* url), {
    if (typeof window !== 'undefined') window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on
#endif

namespace eng {
namespace {
struct LinkState {
    std::vector<std::string> opened;
    std::unique_ptr<LinkOpener> opener = std::make_unique<XdgLinkOpener>();
    bool headless = true;
};
LinkState& S() {
    static LinkState s;
    return s;
}
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Links::Acceptable(const std::string& url) {
    size_t hostAt = 0;
    if (StartsWithNoCase(url, "https://"))
        hostAt = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostAt = 7;
    else
        return false;
    if (url.size() <= hostAt || url[hostAt] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The cast keeps UTF-8 bytes above 0x7f from comparing as negative, so they pass.
        return u <= 0x20 || u == 0x7f;
    });
}

bool Links::Open(const std::string& url) {
    if (!Acceptable(url)) {
        Log::Error("link refused: \"", url, "\" is not an http or https address");
        return false;
    }
    auto& s = S();
    s.opened.push_back(url);
    if (s.headless) {
        std::printf("open link: %s\n", url.c_str());
        // Flushed so the line shows at once even when stdout is a pipe.
        std::fflush(stdout);
        return true;
    }
    std::string error;
    if (!s.opener->Open(url, error)) {
        Log::Error("cannot open link ", url, ": ", error);
        return false;
    }
    Log::Info("opened link ", url);
    return true;
}

const std::vector<std::string>& Links::Opened() { return S().opened; }
void Links::ClearOpened() { S().opened.clear(); }
void Links::SetHeadless(bool headless) { S().headless = headless; }
bool Links::headless() { return S().headless; }
void Links::Replace(std::unique_ptr<LinkOpener> opener) {
    // Null brings the desktop opener back, so `opener` is never null when Open uses it.
    S().opener = opener ? std::move(opener) : std::make_unique<XdgLinkOpener>();
}

bool XdgLinkOpener::Open(const std::string& url, std::string& error) {
#ifdef __EMSCRIPTEN__
    // A browser has no programs to start; the page opens the link in a new tab.
    (void)error;
    OpenInBrowser(url.c_str());
    return true;
#else
    Reap();
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies, which outlive the spawn call.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = std::string("xdg-open: ") + std::strerror(rc);
        return false;
    }
    Children().push_back(pid);
    return true;
#endif
}

void XdgLinkOpener::Reap() {
    auto& c = Children();
    c.erase(std::remove_if(c.begin(), c.end(),
                           [](pid_t pid) {
                               int status = 0;
                               // Zero means still running, so the pid stays; a collected child or
                               // an error (-1) drops it.
                               return waitpid(pid, &status, WNOHANG) != 0;
                           }),
            c.end());
}

}  // namespace eng
