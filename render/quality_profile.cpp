/*
 * Each row is positional and follows the field order in QualityProfile, so moving a field there
 * changes what the rows mean.
 */
#include "render/quality_profile.h"

#include <algorithm>

namespace render {

QualityProfile QualityProfile::ForLevel(int level) {
    QualityProfile q;
    switch (std::clamp(level, 0, 3)) {
        case 0:
            q = {0.5f, 30.0f, 2, 0, 1, false, 1.0f, false, false, false};
            break;
        case 1:
            q = {0.75f, 45.0f, 4, 0, 1, false, 1.0f, true, true, false};
            break;
        case 2:
            q = {1.0f, 60.0f, 6, 512, 1, false, 1.0f, true, true, false};
            break;
        // After clamping only 3 is left for this case, so a level of 7 ends here too.
        default:
            q = {1.0f, 90.0f, 8, 1024, 4, true, 4.0f, true, true, true};
            break;
    }
    return q;
}

}  // namespace render
