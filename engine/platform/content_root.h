#pragma once
#include <filesystem>

namespace eng {

/// Where the game's content (scenes/, prefabs/, settings.json, sounds) is: the folder given
/// by `SetContentRoot` (`--content`), else the one installed beside the binary
/// (`<prefix>/share/karanlik/content` for `<prefix>/bin/karanlik`), else, for a build inside
/// the source tree, the nearest `content/` with a `scenes/` folder above the binary. Found
/// from the running binary, never from where it was built, so an installed game runs from
/// any working directory.
std::filesystem::path ContentRoot();
/// An empty path goes back to the lookup above.
void SetContentRoot(std::filesystem::path root);

/// The folder the running binary is in; empty when the system does not say.
std::filesystem::path BinaryDir();

}  // namespace eng
