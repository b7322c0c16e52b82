#pragma once
// ShaderProgram: a linked GL program built from shader bodies written in the
// common subset of GLSL 3.30 and GLSL ES 3.00; the version line (and default
// precision for ES) is put in front here. Needs a current GL context.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace cd {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    // Touches no GL: call Destroy while the context is current.
    ~ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs one error line naming `name` with the
    // compiler's message and returns false.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               bool gles);
    // Frees the program (the context must still be current).
    void Destroy();

    GLuint id() const { return program_; }
    // Location of a uniform; -1 (which GL ignores) when the linker dropped it.
    GLint Uniform(const char* name) const;

  private:
    GLuint program_ = 0;
};

}  // namespace cd
