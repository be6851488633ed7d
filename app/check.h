#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace karanlik {
/// `karanlik check [SCENE…]`: loads every scene and prefab (or those named: a scene name,
/// "prefabs/NAME.json" or a file path) and prints each problem on one line. Returns the exit
/// status: 0 when all is well, 1 otherwise. Uses of old component names are listed after the
/// problems and do not fail the check. With `placed`, each problem the loader finds starts
/// "FILE:LINE:COLUMN:" at the value (or object) it is about, as editors and compilers read it.
int RunCheck(std::vector<std::string> scenes, bool placed = false);
/// The checks `karanlik check` makes of one scene given as text, against the content folder
/// `root` (its prefabs and clip table): each problem as a line. The game's components must be
/// registered first (MakeGameApp).
std::vector<std::string> CheckSceneText(const std::filesystem::path& root, const std::string& text,
                                        const std::string& label);
}  // namespace karanlik
