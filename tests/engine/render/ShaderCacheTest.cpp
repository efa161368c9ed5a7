/*
 * Checks that a cached program hands out uniform locations and holds uniform values, and that a
 * reload keeps the program object and its locations while the values go back to zero.
 */
#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ShaderCacheTest, ColourProgramHasItsUniformsAndSurvivesAReload)
{
    GLProgram* program = ShaderCache::shared().programForKey(kShaderPositionUColor);
    ASSERT_NE(program, nullptr);
    int color = program->getUniformLocation("u_color");
    EXPECT_GE(color, 0);
    EXPECT_GE(program->getUniformLocation("u_pointSize"), 0);
    EXPECT_EQ(program->getUniformLocation("u_missing"), -1);

    const float red[4] = {1, 0, 0, 1};
    program->setUniformLocationWith4fv(color, red);
    program->setUniformLocationWith4fv(-1, red); // ignored
    EXPECT_EQ(program->getUniformValue(color), (std::array<float, 4>{1, 0, 0, 1}));

    ShaderCache::shared().reloadDefaultShaders();
    EXPECT_EQ(ShaderCache::shared().programForKey(kShaderPositionUColor), program);
    EXPECT_EQ(program->getUniformLocation("u_color"), color);
    // The value alone is lost: pointer and location fetched before the reload stay usable, but a
    // holder has to set its uniforms again.
    EXPECT_EQ(program->getUniformValue(color), (std::array<float, 4>{}));
    EXPECT_EQ(ShaderCache::shared().programForKey("NoSuchProgram"), nullptr);
}
