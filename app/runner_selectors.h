#pragma once
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace karanlik {

/// The objects a selector names, or why it names none.
struct Selection {
    std::vector<eng::Object*> objects;
    std::string error;
    bool nothing = false;  ///< the error is only that nothing matched
};

/// All objects `s` matches in `scene` (null: none is loaded); for `one`, the single object it
/// names, or an error. `current` is the object `$` stands for.
Selection SelectObjects(eng::Scene* scene, eng::Object* current, const Selector& s, bool one);

}  // namespace karanlik
