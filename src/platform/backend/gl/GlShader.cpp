/*
 * Compiles a vertex and a fragment shader, links them into a program and keeps it until
 * destruction. Build does the work through Compile and InfoLog, hands the driver's messages back
 * as text and leaves program_ at 0 when a step fails. Use and Uniform need a Build that succeeded.
 */
#include "platform/backend/gl/GlShader.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlInstanceBuffer.h"
#include "platform/backend/gl/GlslEs.h"
#include <vector>

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero, and 0 means there is no log; at least one zeroed byte
    // keeps data() a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& why) {
    GLuint s = glCreateShader(stage);
#ifdef TF_GLES
    // Declared outside any inner block because source points into it until glShaderSource has
    // copied the text.
    std::string es = GlslForEs(source, GlInstanceBuffer::kRowTexels);
    source = es.c_str();
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        why = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                     std::string* error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
    // Skipped when the vertex shader failed, so `why` keeps the first reason.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            why = "link: " + InfoLog(program_, true);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // A shader attached to a live program is just marked here and goes when the program does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_ && error) *error = std::string("shader ") + name + " " + why;
    return program_ != 0;
}

void GlShader::Use() const {
    glUseProgram(program_);
}

int GlShader::Uniform(const char* name) const {
    // Gives -1 for a name the linked program does not use; glUniform calls ignore that location.
    return glGetUniformLocation(program_, name);
}

} // namespace platform
