#pragma once
#include <string>

namespace platform {

// A linked GLSL program; needs a current context for its whole life.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

} // namespace platform
