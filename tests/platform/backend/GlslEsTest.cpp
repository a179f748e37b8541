/*
 * Checks the text GlslForEs returns for one small desktop shader by searching it for pieces that
 * must be there or must be gone, without compiling it.
 */
#include "platform/backend/gl/GlslEs.h"
#include <gtest/gtest.h>
#include <string>

using namespace platform;

namespace {

// The GL ES variant of a desktop shader reads its buffer textures from float textures 1024 texels a row.
TEST(GlslEs, GivesTheEsShaderOfADesktopOne) {
    const char* desktop = "#version 330 core\n#define LOOK 2\n"
                          "uniform samplerBuffer uItems;\nuniform sampler2D uAtlas;\n"
                          "void main() {\n"
                          "    vec4 a = texelFetch(uItems, i * 6 + min(j, 2));\n"
                          "    vec4 b = texelFetch(uAtlas, ivec2(3, 4), 0);\n"
                          "    float mysamplerBuffers = 1.0; // not a sampler\n"
                          "}\n";
    std::string es = GlslForEs(desktop, 1024);
    // The version directive has to come first in a shader, so this asks for position 0, not just
    // presence.
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << es;
    EXPECT_EQ(es.find("#version 330"), std::string::npos) << es;
    EXPECT_NE(es.find("precision highp float;"), std::string::npos) << es;
    EXPECT_NE(es.find("#define LOOK 2"), std::string::npos) << es;
    EXPECT_NE(es.find("uniform sampler2D uItems;"), std::string::npos) << es;
    // The call on the buffer texture is renamed and keeps its nested index expression whole, while
    // the one on uAtlas below stays as it was.
    EXPECT_NE(es.find("tfTexel(uItems, i * 6 + min(j, 2))"), std::string::npos) << es;
    EXPECT_NE(es.find("texelFetch(uAtlas, ivec2(3, 4), 0)"), std::string::npos) << es;
    EXPECT_NE(es.find("mysamplerBuffers"), std::string::npos) << es;
    // With 1024 texels a row, index 1030 becomes column 6 of row 1.
    EXPECT_NE(es.find("ivec2(i % 1024, i / 1024)"), std::string::npos) << es;
}

} // namespace
