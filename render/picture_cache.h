#pragma once
#include <map>
#include <string>

#include "render/gl_texture.h"

namespace karanlik {

/// Pictures named by scene content (an image's picture, a billboard's style), loaded once
/// from content/images/<name>.png. A name is a file name, never a path: anything but letters,
/// digits, '_' and '-' is refused. A missing picture draws as a plain rectangle.
class PictureCache {
public:
    /// The texture for `name`, or null when there is none (logged once per name).
    const GlTexture* Get(const std::string& name);
    static bool ValidName(const std::string& name);

private:
    std::map<std::string, GlTexture> loaded_;
};

}  // namespace karanlik
