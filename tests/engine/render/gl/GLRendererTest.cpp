/*
 * Compares drawing through OpenGL ES with the software canvas, and checks batching, error
 * counting, render textures and recovery after a lost context. The fixture opens a headless
 * context for each test, or skips the test where there is none, and looks for leftover GL errors
 * at the end. The comparison runs the same drawing function on both kinds of DrawTarget and counts
 * the pixels that differ. The last test drops the fixture's context and handles its own, because
 * there the order of losing, attaching, reloading and drawing is what is tested.
 */
#include "engine/render/gl/GLRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TargetRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLDrawTarget.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GLTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Edge of the square targets in pixels. The drawing cases have coordinates written for 48, such as
// fans that reach exactly to the border.
constexpr int side = 48;

// A picture of 4 by 4 texels in four colours, registered so that it can be
// rebuilt after a lost context.
Texture2D* quadrantTexture()
{
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Red marks the right half, green the bottom half, and blue is 200 except at the
            // bottom right: (0, 0, 200) and (255, 0, 200) above, (0, 255, 200) and (255, 255, 0)
            // below. A quad that is mirrored or upside down therefore shows. Alpha is 255
            // throughout, so the colours are the same premultiplied or not.
            bool right = x >= 2, bottom = y >= 2;
            texels.insert(texels.end(), {std::uint8_t(right ? 255 : 0), std::uint8_t(bottom ? 255 : 0),
                                         std::uint8_t(right && bottom ? 0 : 200), 255});
        }
    Image* image = Image::create();
    image->initWithRawData(texels, 4, 4, true);
    Texture2D* texture = Texture2D::createWithImage(image);
    texture->setAliasTexParameters();
    TextureCache::shared().registerImage(texture, image);
    return texture;
}

// Everything drawn goes to a GL framebuffer of a headless context; skipped
// with the reason where EGL has none.
class GLRendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        rendering = std::make_unique<gl::HeadlessGLRendering>(side, side);
        if (!*rendering)
            DAPPLO_SKIP_WITHOUT_GL("the GL renderer is", rendering->getError());
    }
    void TearDown() override
    {
        // Does nothing when SetUp skipped the test, or when the test has reset rendering itself.
        if (rendering && *rendering) {
            EXPECT_EQ(gl::checkErrors("the test"), 0);
        }
    }

    // Declared before rendering, so it is destroyed after it: autoreleased textures and nodes of a
    // test are still alive while rendering is taken down.
    AutoreleasePool pool;
    std::unique_ptr<gl::HeadlessGLRendering> rendering;
};

// The same drawing on the canvas and in GL.
struct DrawingCase {
    const char* name;
    std::function<void(DrawTarget&)> draw;
    // Pixels on slanted edges that the two rasterisers round differently.
    int edgePixels = 0;
};

// Pixels of which a channel differs by more than 8 levels.
int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Different sizes count as a difference in all 2304 pixels, far above the few edge pixels a
    // case may allow.
    if (a.size() != b.size())
        return side * side;
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        bool differs = false;
        // A pixel counts once, however many of its channels are off.
        for (std::size_t k = i; k < i + 4; ++k)
            differs |= std::abs(int(a[k]) - int(b[k])) > 8;
        count += differs;
    }
    return count;
}

} // namespace

TEST_F(GLRendererTest, DrawingIsTheCanvasesPixelForPixel)
{
    Texture2D* texture = quadrantTexture();
    const Point square[4] = {{8, 8}, {40, 8}, {8, 40}, {40, 40}};
    const DrawingCase cases[] = {
        // Geometry on whole and half coordinates: pixel centres on edges.
        {"fan and strip", [](DrawTarget& t) {
             const Point fan[4] = {{4, 4}, {30, 4}, {30, 30}, {4, 30}};
             t.fillTriangleFan(fan, 4, {1, 0, 0, 1});
             const Point strip[4] = {{20.5f, 20.5f}, {44, 20.5f}, {20.5f, 44}, {44, 44}};
             // With an alpha of 0.5, a pixel filled by both triangles of the strip would come out
             // bluer than its neighbours, so the diagonal they share is tested as well.
             t.fillTriangleStrip(strip, 4, {0, 0, 1, 0.5f});
         }},
        {"lines of widths under a scale", [](DrawTarget& t) {
             t.pushTransform();
             t.concatTransform(AffineTransform::scaling(2, 2));
             const Point lines[6] = {{2, 2}, {20, 2}, {5, 0}, {5, 20}, {2, 2}, {20, 20}};
             t.drawLines(lines, 6, 3, {0, 0.5f, 0, 1});
             t.drawLines(lines, 2, 0.2f, {1, 1, 0, 1}); // below one pixel: one pixel
             t.popTransform();
         },
         1},
        {"points", [](DrawTarget& t) {
             const Point points[3] = {{10, 10}, {24.5f, 24.5f}, {40, 12}};
             t.drawPoints(points, 3, 5, {0.2f, 0.4f, 0.6f, 1});
         }},
        {"scissor", [](DrawTarget& t) {
             t.setScissorEnabled(true);
             t.setScissorRect(10, 12, 20, 16);
             const Point fan[4] = {{0, 0}, {48, 0}, {48, 48}, {0, 48}};
             t.fillTriangleFan(fan, 4, {1, 0, 1, 1});
             // glClear obeys the scissor, and the canvas has to do the same: the cyan replaces the
             // magenta inside the rectangle, and the grey background outside it stays.
             t.clear({0, 1, 1, 1});
             t.setScissorEnabled(false);
         }},
        {"inverting blend and an unknown factor", [](DrawTarget& t) {
             const Point fan[4] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
             t.fillTriangleFan(fan, 4, {0.2f, 0.6f, 1, 1});
             t.setBlendFunc({0x0307, 0});
             const Point over[4] = {{10, 10}, {48, 10}, {48, 48}, {10, 48}};
             // White under the inverting factors leaves one minus what was there: the first fan's
             // (0.2, 0.6, 1) becomes (0.8, 0.4, 0) where the two overlap.
             t.fillTriangleFan(over, 4, {1, 1, 1, 1});
             // GL would answer this factor with GL_INVALID_ENUM if it were passed on, and TearDown
             // expects no error. The GL target therefore has to replace it, and in the same way as
             // the canvas does.
             t.setBlendFunc({0x1234, 0x0303});
             t.fillTriangleFan(fan, 4, {0, 0, 0.5f, 0.5f});
         }},
        {"textured quads, nearest and linear, tinted and mirrored", [&](DrawTarget& t) {
             DrawTarget::TexturedVertex corners[4] = {
                 {square[0], 0, 1}, {square[1], 1, 1}, {square[2], 0, 0}, {square[3], 1, 0}};
             t.drawTexturedQuad(*texture, corners, {1, 1, 1, 1});
             texture->setAntiAliasTexParameters();
             // Both u and v are swapped against the quad above. Here 4 texels spread over 20
             // pixels with linear filtering, so blending between texels is compared too.
             DrawTarget::TexturedVertex mirrored[4] = {
                 {{0, 0}, 1, 0}, {{20, 0}, 0, 0}, {{0, 20}, 1, 1}, {{20, 20}, 0, 1}};
             t.drawTexturedQuad(*texture, mirrored, {0.5f, 0.5f, 0.5f, 0.5f});
             // The texture is shared by both targets. Left on linear filtering by the canvas run,
             // it would make the first quad of the GL run differ.
             texture->setAliasTexParameters();
         }},
    };
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = CanvasDrawTarget::withCanvasOfItsOwn(side, side);
        gl::GLDrawTarget gl(side, side);
        for (DrawTarget* target : {static_cast<DrawTarget*>(canvas.get()), static_cast<DrawTarget*>(&gl)}) {
            // Both targets start from the same opaque grey, so blended pixels have equal ground
            // under them.
            target->clear({0.9f, 0.9f, 0.9f, 1});
            c.draw(*target);
        }
        // The count has to match exactly, so a change that makes the rasterisers agree on more
        // edge pixels also needs a new number in the table.
        EXPECT_EQ(differingPixels(canvas->readPixels(), gl.readPixels()), c.edgePixels);
    }
}

TEST_F(GLRendererTest, QuadsSharingTextureAndStateAreOneDrawCallWithTheLinesFansAndStripsBetweenThem)
{
    Texture2D* texture = quadrantTexture();
    // The same picture in a second texture object: batches are split by the texture, not by its
    // content.
    Texture2D* other = quadrantTexture();
    gl::GLDrawTarget target(side, side);
    DrawTarget::TexturedVertex corners[4] = {{{0, 0}, 0, 1}, {{4, 0}, 1, 1}, {{0, 4}, 0, 0}, {{4, 4}, 1, 0}};
    const Point fan[4] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const Point lines[4] = {{0, 0}, {40, 40}, {0, 40}, {40, 0}};
    auto drawCallsOf = [&](const std::function<void()>& draw) {
        int before = target.getDrawCallCount();
        draw();
        // Drawing is queued until a flush, so without this the last batch would be missing from
        // the count and would be added to the next measurement.
        target.flush();
        return target.getDrawCallCount() - before;
    };

    // A board full of marks: a cell square, its X and a clue, over and over.
    EXPECT_EQ(drawCallsOf([&] {
                  // 2500 rounds of five shapes make 12500 shapes in a single call. The untextured
                  // ones have to join the batch of the textured quad, since a switch between the
                  // two kinds would cost a call in each round.
                  for (int cell = 0; cell < 2500; ++cell) {
                      target.drawTexturedQuad(*texture, corners, {1, 1, 1, 1});
                      target.drawLines(lines, 4, 2, {0, 0, 0, 1});
                      target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                      target.fillTriangleStrip(fan, 4, {0, 1, 0, 1});
                      target.drawPoints(fan, 4, 3, {0, 0, 1, 1});
                  }
              }),
              1);
    EXPECT_EQ(drawCallsOf([&] {
                  target.drawTexturedQuad(*texture, corners, {1, 1, 1, 1});
                  target.drawTexturedQuad(*other, corners, {1, 1, 1, 1});
              }),
              2)
        << "another texture is another draw call";
    EXPECT_EQ(drawCallsOf([&] {
                  target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                  target.setBlendFunc({0x0307, 0});
                  target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                  // Puts the former factors back for the next measurement. A change of state with
                  // nothing drawn after it adds no call.
                  target.setBlendFunc({1, 0x0303});
              }),
              2)
        << "other blend factors";
    EXPECT_EQ(drawCallsOf([&] {
                  target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                  // The calls follow the state at each draw, not the number of setters: no
                  // scissor, then 10 by 10, then 12 by 10 give three.
                  target.setScissorEnabled(true);
                  target.setScissorRect(0, 0, 10, 10);
                  target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                  target.setScissorRect(0, 0, 12, 10);
                  target.fillTriangleFan(fan, 4, {1, 0, 0, 1});
                  target.setScissorEnabled(false);
              }),
              3)
        << "each scissor rectangle";
}

TEST_F(GLRendererTest, AGLErrorInAFrameIsCountedAndLogged)
{
    gl::GLRenderer renderer(side, side);
    Node* root = Node::create();
    // The error count is a running total over the whole process, so it is only compared with this
    // value.
    int before = gl::getErrorCount();
    renderer.beginFrame();
    root->visit(renderer);
    renderer.endFrame();
    EXPECT_EQ(gl::getErrorCount(), before) << "a frame that draws nothing leaves no error";

    renderer.beginFrame();
    glEnable(0x1234); // not a capability: GL_INVALID_ENUM
    // GL holds the error until it is asked for, so it is found here and not at the faulty call.
    // Asking also clears it, which is why TearDown finds nothing.
    renderer.endFrame();
    EXPECT_EQ(gl::getErrorCount(), before + 1);
}

TEST_F(GLRendererTest, RenderTexturesAreFramebuffersWhoseTexelsReachTheirTexture)
{
    RenderTexture* target = RenderTexture::create(8, 4);
    ASSERT_NE(target, nullptr);
    // With a GL context attached, create makes a framebuffer target instead of a canvas; the
    // caller does not choose.
    EXPECT_NE(dynamic_cast<gl::GLDrawTarget*>(&target->getTarget()), nullptr);
    target->begin();
    const Point bottomRow[4] = {{0, 0}, {8, 0}, {8, 1}, {0, 1}};
    target->getTarget().fillTriangleFan(bottomRow, 4, {1, 0, 0, 1});
    target->end();
    // Rows as the framebuffer has them: the bottom row first.
    const std::vector<std::uint8_t>& texels = target->getTexture()->getTexels();
    ASSERT_EQ(texels.size(), 8u * 4 * 4);
    EXPECT_EQ((std::vector<std::uint8_t>(texels.begin(), texels.begin() + 4)), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // The last texel lies in the top row, which nothing was drawn to: begin without a clear colour
    // still starts from transparent black.
    EXPECT_EQ((std::vector<std::uint8_t>(texels.end() - 4, texels.end())), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(GLRendererTest, ANewContextGetsProgramsAndTexturesAgainAndShowsTheSamePicture)
{
    // Contexts of the test's own, lost the way a phone loses them.
    rendering.reset();
    std::unique_ptr<gl::HeadlessGLContext> context = gl::HeadlessGLContext::create(side, side);
    ASSERT_NE(context, nullptr);
    gl::attachCurrentContext();

    Texture2D* texture = quadrantTexture();
    Node* root = Node::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    // 4 texels times 12 are 48 pixels, so the sprite fills the window from its bottom left corner.
    sprite->setScale(side / 4.0f);
    root->addChild(sprite);
    Sprite* tinted = Sprite::createWithTexture(texture, Rect(1, 1, 2, 2));
    // The middle 2 by 2 texels, one from each quadrant, so a wrong texture rectangle changes the
    // picture.
    tinted->setColor({255, 128, 0});
    tinted->setPosition({side / 2.0f, side / 2.0f});
    tinted->setScale(6);
    root->addChild(tinted);
    gl::GLRenderer renderer(side, side);
    auto frame = [&] {
        renderer.beginFrame();
        root->visit(renderer);
        renderer.endFrame();
        return renderer.getWindowTarget().readPixels();
    };
    std::vector<std::uint8_t> before = frame();
    GLuint programBefore = ShaderCache::shared().programForKey(kShaderPositionTextureColor)->getProgramName();
    EXPECT_NE(programBefore, 0u);

    // The context goes, with all its names; in the new one the names the
    // old one gave out are taken first by magenta textures and an empty
    // buffer, so that drawing with a stale name shows.
    context.reset();
    context = gl::HeadlessGLContext::create(side, side);
    ASSERT_NE(context, nullptr);
    std::vector<GLuint> decoys(16);
    glGenTextures(16, decoys.data());
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    for (GLuint decoy : decoys) {
        glBindTexture(GL_TEXTURE_2D, decoy);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
        // The default minifying filter wants mipmaps. Without this line the decoys would be
        // incomplete and sample as black instead of magenta.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    std::vector<GLuint> buffers(4);
    glGenBuffers(4, buffers.data());
    // Takes a program name as well, so a stale one would meet a program without shaders.
    GLuint decoyProgram = glCreateProgram();

    // What the surface entry point does for a re-created surface.
    gl::attachCurrentContext();
    EXPECT_EQ(gl::uploadedTextureCount(), 0) << "nothing of the old context is kept";
    // Needs the new context attached first. Programs have to exist again before the frame below is
    // drawn.
    ShaderCache::shared().reloadDefaultShaders();
    GLuint programAfter = ShaderCache::shared().programForKey(kShaderPositionTextureColor)->getProgramName();
    // Not compared with programBefore, because a new context may give out the same number again.
    EXPECT_NE(programAfter, 0u);
    // Zero, because the texels in main memory outlived the context and no image had to be decoded
    // or drawn again; the textures are merely uploaded, as the next check shows.
    EXPECT_EQ(TextureCache::shared().reloadAllTextures(), 0);
    EXPECT_EQ(gl::uploadedTextureCount(), static_cast<int>(TextureCache::shared().liveTextureCount()))
        << "every texture is uploaded again at once";
    // The decoy loop left its last texture bound, and drawing must not start from that.
    gl::restoreDefaultState();

    // Byte for byte, without the tolerance used against the canvas, since the same renderer drew
    // both.
    EXPECT_EQ(frame(), before);
    // Checked by hand, because TearDown does nothing once rendering is reset.
    EXPECT_EQ(gl::checkErrors("the new context"), 0);
    glDeleteProgram(decoyProgram);
    // Comes while the context is still there; it is destroyed when the test returns.
    gl::detachContext(true);
}
