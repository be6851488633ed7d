#pragma once
// The browser's OpenGL: ES 3.0 over WebGL 2, with no loader. The renderer includes
// <epoxy/gl.h>; the browser build puts this folder first on the include path, so the same
// sources get the ES 3 header and the few desktop names they use, mapped onto WebGL 2.
#include <GLES3/gl3.h>
// clang-format off: the extension header needs the types the ES 3 one defines
#include <GLES2/gl2ext.h>
// clang-format on

#include <cstdio>
#include <cstring>

// GL version as libepoxy counts it (30 for ES 3.0), read from the version string.
inline int epoxy_gl_version() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

inline bool epoxy_is_desktop_gl() { return false; }

inline bool epoxy_has_gl_extension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// WebGL 2 has no border colour: a shadow map clamps to its edge texel instead, which
// matches the border wherever the map's edge is unshadowed. The border colour is dropped
// rather than raising a GL error every time the map is made.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
inline void karanlik_web_TexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
    if (pname == GL_TEXTURE_BORDER_COLOR) return;
    glTexParameterfv(target, pname, params);
}
#define glTexParameterfv karanlik_web_TexParameterfv

// One draw buffer is the ES 3 list of one.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY GL_TEXTURE_MAX_ANISOTROPY_EXT
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY
#define GL_MAX_TEXTURE_MAX_ANISOTROPY GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#endif
