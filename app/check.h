#pragma once
#include <string>
#include <vector>

namespace karanlik {
/// `karanlik check [SCENE…]`: loads every scene and prefab (or those named: a scene name,
/// "prefabs/NAME.json" or a file path) and prints each problem on one line. Returns the exit
/// status: 0 when all is well, 1 otherwise.
int RunCheck(std::vector<std::string> scenes);
}  // namespace karanlik
