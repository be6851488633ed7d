#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace render {

/// A linked GLSL program with its uniform locations looked up once and remembered.
/// Needs a current GL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; on failure returns false with the driver's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    /// -1 for a uniform the driver optimised away; setting it is then a no-op.
    GLint Location(const char* name);
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, &v.x); }
    void Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, &v.x); }
    void Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, &v.x); }
    void Set(const char* name, const glm::mat3& m) {
        glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]);
    }
    void Set(const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace render
