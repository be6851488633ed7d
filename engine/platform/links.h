#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Hands an address to whatever shows it (the desktop's browser here).
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    /// `url` has been checked already. Returns false, with `error` set, when it could not be
    /// handed over.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

/// Opens outside links. Only http and https addresses are taken; anything else is an error
/// in the log. Headless (the default) a link is printed and recorded, never opened; in a
/// window it goes to `xdg-open` as one argument, never through a shell.
class Links {
public:
    /// Returns whether the link was taken (checked and handed over, or printed).
    static bool Open(const std::string& url);
    /// Every link taken since the last ClearOpened, oldest first (the runner reads it).
    static const std::vector<std::string>& Opened();
    static void ClearOpened();

    static void SetHeadless(bool headless);
    static bool headless();
    /// Replaces the desktop opener (a real platform, or a test's fake).
    static void Replace(std::unique_ptr<LinkOpener> opener);

    /// True for http:// and https:// addresses with a host and no spaces or control
    /// characters.
    static bool Acceptable(const std::string& url);
};

/// The desktop opener: posix_spawnp("xdg-open", url); children are reaped later.
class XdgLinkOpener : public LinkOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
    /// Collects finished children.
    static void Reap();
};

}  // namespace eng
