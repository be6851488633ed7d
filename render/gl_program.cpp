/*
 * Builds GLSL programs and hands back the driver's message when a stage or the link fails. Build
 * sends each source through Compile, which on the web first rewrites it for GLSL ES, then links
 * both shaders and swaps the result in. Uniform locations belong to one linked program, so each
 * swap also empties the cache Location fills.
 */
#include "render/gl_program.h"

#include <string>
#include <vector>

namespace render {
namespace {

// A shader's or program's info log, read with that kind's pair of GL calls.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint len = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length is 0 when there is no log; the extra byte still leaves a valid empty
    // string.
    std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
    getLog(id, len, nullptr, log.data());
    return log.data();
}

#ifdef __EMSCRIPTEN__
// The shaders are written for GLSL 3.30 core; WebGL 2 takes GLSL ES 3.00, which differs from
// it, for what they use, in its first line and in needing default precisions.
std::string ForWebGl(const char* source) {
    constexpr std::string_view kDesktop = "#version 330 core";
    const std::string_view text = source;
    if (text.substr(0, kDesktop.size()) != kDesktop) return std::string(text);
    return "#version 300 es\n"
           "precision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
           "precision highp sampler2DArray;\nprecision highp sampler3D;\n"
           "precision highp samplerCube;\n" +
           std::string(text.substr(kDesktop.size()));
}
#endif

GLuint Compile(GLenum kind, const char* source, std::string& error) {
#ifdef __EMSCRIPTEN__
    const std::string translated = ForWebGl(source);
    // `source` now points into `translated`, which must live until glShaderSource has copied the
    // text.
    source = translated.c_str();
#endif
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps attached shaders until their program goes, so they can be released here whether or
    // not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only after a successful link, so a failed rebuild leaves it and its
    // cached locations usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    // This asks about `id_`, but the Set calls write to the program in use, so Use must come
    // first. A -1 is cached too.
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace render
