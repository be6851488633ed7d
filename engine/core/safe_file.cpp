/*
 * Opens, reads, creates and replaces files, looking at what stands at a path before acting on it
 * and, for reads, looking again at the opened descriptor. ReadAll builds on OpenRead; WriteAll
 * chains CreateFresh, WriteFd and a rename. Descriptors returned by OpenRead and CreateFresh
 * belong to the caller, who must close them. WriteFd leaves its reason for failing in errno, which
 * WriteAll turns into words.
 */
#include "engine/core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::SafeFile {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Whether `path` lies inside `dir` once both are resolved.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& dir) {
    // Compares part by part and not as text, so /data2/x does not count as inside /data. An error
    // while resolving either side counts as outside.
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const auto root = std::filesystem::weakly_canonical(dir, ec);
    if (ec) return false;
    auto t = target.begin();
    for (const auto& part : root) {
        if (part.empty()) continue;  // a trailing separator
        if (t == target.end() || *t != part) return false;
        ++t;
    }
    return true;
}

}  // namespace

int OpenRead(const std::filesystem::path& file, std::string& error,
             const std::filesystem::path& within) {
    struct stat st {};
    // lstat describes the name itself and not a link's target; the S_ISLNK test below relies on
    // that.
    if (::lstat(file.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO. It is taken off again once the
    // descriptor is known to be a regular file.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    std::filesystem::path open = file;
    if (!within.empty()) {
        // Through a link at its own name or at a folder's on the way, never out of `within`.
        if (!Inside(file, within)) {
            error = "a link out of " + within.string() + ", not followed";
            return -1;
        }
        // The link was found to end inside the folder, so its resolved target is opened instead:
        // O_NOFOLLOW would refuse the link's own name.
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            open = std::filesystem::canonical(file, ec);
            if (ec) {
                error = ec.message();
                return -1;
            }
        }
        flags |= O_NOFOLLOW;
    }
    // Not opened at all when it is plainly no file: even a non-blocking open of a device can
    // have effects.
    if (::stat(open.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = KindOf(st.st_mode) + ", not a file";
        return -1;
    }
    const int fd = ::open(open.c_str(), flags);
    if (fd < 0) {
        error = errno == ELOOP ? "a link, not followed" : std::strerror(errno);
        return -1;
    }
    // What was opened, in case the name changed hands in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = KindOf(st.st_mode) + ", not a file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadAll(const std::filesystem::path& file, std::string& out, std::string& error,
             uintmax_t limit, const std::filesystem::path& within) {
    const int fd = OpenRead(file, error, within);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // Refuses a file that is too large before reading any of it; the check in the loop counts the
    // bytes that really arrive.
    if (ok && static_cast<uintmax_t>(st.st_size) > limit) {
        error = "larger than " + std::to_string(limit) + " bytes";
        ok = false;
    }
    // From here on a failed read can leave part of the file in `out`, so callers must go by the
    // result. When the open fails, `out` keeps its old contents.
    out.clear();
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<size_t>(n) > limit) {  // it grew while read
            error = "larger than " + std::to_string(limit) + " bytes";
            ok = false;
        } else {
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

int CreateFresh(const std::filesystem::path& file, std::string& error) {
    struct stat st {};
    // lstat also sees a link whose target is missing. That has to be unlinked too, since O_EXCL
    // refuses any name that exists.
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = file.string() + " is a directory";
            return -1;
        }
        ::unlink(file.c_str());
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return fd;
}

bool WriteFd(int fd, std::string_view bytes) {
    // write may take only some of the bytes, so what it took is dropped from the front and the
    // rest is tried again. Empty input succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteAll(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // The suffix is added to the full name, so save.json is written as save.json.part. Staying in
    // the same folder lets rename swap it in as one step.
    std::filesystem::path part = file;
    part += ".part";
    const int fd = CreateFresh(part, error);
    if (fd < 0) return false;
    const bool written = WriteFd(fd, bytes);
    // close may change errno, so the reason a write failed is saved first.
    const int saved = errno;
    ::close(fd);
    // rename replaces whatever is at the name, a link itself and not what it points to.
    if (!written || ::rename(part.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(written ? errno : saved);
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

std::string PrepareFolder(const std::filesystem::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode)   ? ""
               : S_ISLNK(st.st_mode) ? dir.string() + " is a link, not followed"
                                     : dir.string() + " is " + KindOf(st.st_mode);
    // One mkdir is enough when the parent exists; other failures go on to create_directories.
    // EEXIST means something took the name after the lstat above, and the last lstat decides
    // whether it is a directory.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        std::error_code ec;
        // The umask belongs to the whole process, so it is put back right after. With 077, a
        // requested mode of 0777 becomes 0700.
        const mode_t old = ::umask(077);  // parents made on the way are the user's own too
        std::filesystem::create_directories(dir, ec);
        ::umask(old);
        if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    }
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ""
                                                                 : dir.string() + " is no folder";
}

}  // namespace eng::SafeFile
