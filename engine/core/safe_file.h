#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// Opening and writing files in places the game does not control: the data folder (where
/// anyone who can write it may plant a FIFO, a device or a link to a file elsewhere) and the
/// content. Nothing here waits on a FIFO or a device, follows a link out of the folder it is
/// told to keep to, or writes through a link: a file is written beside itself and renamed
/// over, so a link in its place is replaced, never its target.
namespace SafeFile {

/// Opens `file` for reading when it is a regular file (a link to one is followed, unless
/// `within` is given and the link leads out of that folder). Anything else (a FIFO, a device,
/// a directory, a socket) is refused without waiting. Returns the descriptor, or -1 with
/// `error` saying why.
int OpenRead(const std::filesystem::path& file, std::string& error,
             const std::filesystem::path& within = {});
/// The whole of `file`, read as OpenRead opens it; false with `error` when it cannot be read
/// or holds more than `limit` bytes.
bool ReadAll(const std::filesystem::path& file, std::string& out, std::string& error,
             uintmax_t limit, const std::filesystem::path& within = {});
/// Creates `file` afresh for writing, mode 0600: whatever was at its name (a link, a FIFO, a
/// device, an old file) is removed first, and the new file is made only if nothing came back
/// in between. A directory in its place is refused. Returns the descriptor or -1 and `error`.
int CreateFresh(const std::filesystem::path& file, std::string& error);
/// Writes `bytes` to `file` whole or not at all: into `file`.part, then renamed over `file`.
bool WriteAll(const std::filesystem::path& file, std::string_view bytes, std::string& error);
/// Writes all of `bytes` to descriptor `fd`; false on any failure.
bool WriteFd(int fd, std::string_view bytes);
/// Makes `dir` (a folder of the game's inside its data folder) a directory of the user's own:
/// created when missing, refused when something else, a link included, stands there.
/// "" or why not.
std::string PrepareFolder(const std::filesystem::path& dir);

}  // namespace SafeFile
}  // namespace eng
