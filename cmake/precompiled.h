// Headers nearly every file of the engine, the game and the tests parses: compiled once per
// target instead of once per file. Nothing may rely on this; each file still includes what it
// uses.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/reflect.h"
