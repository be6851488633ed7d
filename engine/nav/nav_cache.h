#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace eng {

struct NavGeometry;
struct NavBuildSettings;

/// Built navigation meshes kept on disk, so that loading a level again skips Recast. A file is
/// named by a hash of everything the build reads (geometry, settings, the build's own
/// constants and Detour's data version) and holds Detour's tile data. A cache file is outside
/// input: one that is damaged, of another version or key, or whose tile does not hold together
/// is ignored and the mesh is built again.
namespace NavCache {

/// Bump whenever the mesh build changes what it makes from the same input.
constexpr uint32_t kRecipe = 2;

/// The hash the mesh of `g` built with `s` is filed under.
uint64_t Key(const NavGeometry& g, const NavBuildSettings& s);
/// The file of `key` in `dir`, named after `scene` too when that is a scene's name (letters,
/// digits and underscores, at most 64), so that the scene's other meshes can be told.
std::filesystem::path File(const std::filesystem::path& dir, uint64_t key,
                           std::string_view scene = {});
/// Detour tile data read from the file of `key` (and `scene`) in `dir`, checked throughout;
/// empty when there is none or it is not sound.
std::vector<unsigned char> Read(const std::filesystem::path& dir, uint64_t key,
                                std::string_view scene = {});
/// Files `size` bytes of tile data under `key` (and `scene`) in `dir`, whole or not at all.
/// False when it could not be written (the mesh is still good: it is only built again next
/// time). Once written, the files of `scene` under other keys are removed: its content or the
/// build changed, and they would never be read again. So are files named by key alone, from
/// before meshes were filed by scene.
bool Write(const std::filesystem::path& dir, uint64_t key, const unsigned char* data, int size,
           std::string_view scene = {});
/// Whether `size` bytes at `data` are a one-tile Detour mesh whose counts, offsets and
/// indices all stay within it, so that Detour can read it without leaving the buffer.
bool SoundTile(const unsigned char* data, size_t size);

}  // namespace NavCache
}  // namespace eng
