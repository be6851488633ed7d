#pragma once
#include <map>
#include <string>
#include <vector>

#include "render/gl_texture.h"
#include "render/png_file.h"

namespace render {

/// Pictures named by scene content (an image's picture, a billboard's style): a file
/// content/images/<name>.png when there is one, else a picture the game draws itself (the
/// icons of IconImage; the level cards of LevelCards, "level_<scene>"). A name is a file
/// name, never a path: anything but letters, digits, '_' and '-' is refused. A missing
/// picture draws as a plain rectangle.
class PictureCache {
public:
    /// The texture for `name`, or null when there is none (logged once per name). A level
    /// card not yet drawn gives a dark stand-in and waits in `NextPending`.
    const GlTexture* Get(const std::string& name);
    static bool ValidName(const std::string& name);

    /// A level card asked for and not drawn yet; "" when none waits.
    std::string NextPending() const { return pending_.empty() ? "" : pending_.front(); }
    /// Ends the wait for `name`: its picture is `image`, or none when that is empty.
    void Fulfil(const std::string& name, const RgbaImage& image);

private:
    const GlTexture& Put(const std::string& name, const RgbaImage& image);
    const GlTexture* StandIn();

    std::map<std::string, GlTexture> loaded_;
    std::vector<std::string> pending_;
    GlTexture standIn_;
};

}  // namespace render
