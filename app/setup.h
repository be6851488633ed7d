#pragma once
#include <memory>

#include "engine/core/app.h"

namespace karanlik {
/// Makes an App with every engine system the game needs and its scene source.
std::unique_ptr<eng::App> MakeGameApp();
}  // namespace karanlik
