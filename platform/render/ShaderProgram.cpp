/*
 * Turns a vertex and a fragment shader body into one linked GL program. The version header is put
 * in front here, so the same bodies can serve desktop GL and GLES. Build keeps the program only
 * once it has linked; Uniform then looks up locations in it until Destroy or the next Build. GL
 * work here needs the context current.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/services/DevLog.h"

namespace cd {
namespace {

// GLSL wants #version ahead of any other code, so the bodies must not bring their own.
std::string Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminator in the length; an empty log may report 0, and the one zeroed byte
    // still makes a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    DevLog::Error("Renderer: shader \"" + std::string(name) + "\" (" +
                  (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, bool gles) {
    // The old program goes first, so a failed Build leaves program_ at 0 and not at the previous
    // program.
    Destroy();
    std::string header = Header(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), name);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        DevLog::Error("Renderer: shader \"" + std::string(name) +
                      "\" does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

GLint ShaderProgram::Uniform(const char* name) const {
    // GL also gives -1 for a name that is not an active uniform, and glUniform calls ignore that
    // location.
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace cd
