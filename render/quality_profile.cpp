#include "render/quality_profile.h"

#include <algorithm>

namespace karanlik {

QualityProfile QualityProfile::ForLevel(int level) {
    switch (std::clamp(level, 0, 3)) {
        case 0:
            return {0.5f, 30.0f, 2};
        case 1:
            return {0.75f, 45.0f, 4};
        case 2:
            return {1.0f, 60.0f, 6};
        default:
            return {1.0f, 90.0f, 8};
    }
}

}  // namespace karanlik
