// The GL ES 2 renderer against the software canvas, the reference: the same
// pictures drawn by both (every gallery picture, and `dapplo render` of the
// samples in several states) agree pixel by pixel within 8 levels a channel
// on at least 99 % of the pixels, and every pixel beyond that lies on an
// edge (next to a change of colour). Headless: EGL's surfaceless platform,
// llvmpipe where there is no GPU; without EGL the tests are skipped with the
// reason.

#include "tools/dapplo/Dapplo.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int tolerance = 8;

struct Comparison {
    int pixels = 0;
    int within = 0;      // every channel within `tolerance`
    int beyondEdges = 0; // beyond it, on an edge
    int beyondFlat = 0;  // beyond it, away from any edge: a real difference

    double withinPercent() const { return pixels ? 100.0 * within / pixels : 0; }
};

int channelDistance(const std::uint8_t* a, const std::uint8_t* b)
{
    int distance = 0;
    for (int k = 0; k < 4; ++k)
        distance = std::max(distance, std::abs(int(a[k]) - int(b[k])));
    return distance;
}

// A pixel is on an edge of a picture when one of its eight neighbours
// differs from it by more than the tolerance.
bool onEdge(const engine::Image& image, int x, int y)
{
    int w = image.getWidth(), h = image.getHeight();
    const std::uint8_t* data = image.getData().data();
    const std::uint8_t* centre = data + (static_cast<std::size_t>(y) * w + x) * 4;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h &&
                channelDistance(centre, data + (static_cast<std::size_t>(ny) * w + nx) * 4) > tolerance)
                return true;
        }
    return false;
}

Comparison compare(const engine::Image& reference, const engine::Image& other)
{
    Comparison result;
    if (reference.getWidth() != other.getWidth() || reference.getHeight() != other.getHeight())
        return result;
    int w = reference.getWidth(), h = reference.getHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
            ++result.pixels;
            if (channelDistance(&reference.getData()[at], &other.getData()[at]) <= tolerance)
                ++result.within;
            else if (onEdge(reference, x, y) || onEdge(other, x, y))
                ++result.beyondEdges;
            else
                ++result.beyondFlat;
        }
    return result;
}

// Both pictures read, compared, the figures printed for the record and
// checked.
void expectSamePicture(const std::string& name, const std::string& canvasFile, const std::string& glFile)
{
    SCOPED_TRACE(name);
    engine::Image* canvas = engine::Image::create();
    engine::Image* gl = engine::Image::create();
    ASSERT_TRUE(canvas->initWithPngFile(canvasFile));
    ASSERT_TRUE(gl->initWithPngFile(glFile));
    ASSERT_EQ(gl->getWidth(), canvas->getWidth());
    ASSERT_EQ(gl->getHeight(), canvas->getHeight());
    Comparison c = compare(*canvas, *gl);
    std::printf("renderer comparison %-22s %dx%d: %.3f %% of pixels within %d levels, %d beyond on edges, %d beyond "
                "elsewhere\n",
                name.c_str(), canvas->getWidth(), canvas->getHeight(), c.withinPercent(), tolerance, c.beyondEdges,
                c.beyondFlat);
    EXPECT_GE(c.withinPercent(), 99.0);
    EXPECT_EQ(c.beyondFlat, 0) << "pixels that differ away from every edge";
}

// `dapplo <arguments>`; its standard output in `out`.
int runCapturingOutput(const std::vector<std::string>& arguments, std::string* out = nullptr)
{
    testing::internal::CaptureStdout();
    int status = runDapplo(arguments);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out)
        *out = printed;
    return status;
}

class RendererComparisonTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!engine::gl::HeadlessGLContext::create(16, 16, &why))
            DAPPLO_SKIP_WITHOUT_GL("the renderers are", why);
    }

    engine::AutoreleasePool pool;
    testing_support::TempDataDir scratch;
};

// One render of a sample by both renderers.
struct RenderCase {
    const char* name;
    const char* sample;
    std::vector<std::string> options;
    const char* save = nullptr; // a save of the sample, from the source tree
};

// Named in the test's listing by its name alone.
void PrintTo(const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RenderedSampleComparisonTest : public RendererComparisonTest,
                                     public testing::WithParamInterface<RenderCase> {};

} // namespace

TEST_F(RendererComparisonTest, EveryGalleryPictureIsTheSameWithBothRenderers)
{
    std::string canvasDir = scratch.path() + "canvas", glDir = scratch.path() + "gl";
    ASSERT_EQ(runCapturingOutput({"gallery", "--data-dir", scratch.path(), canvasDir}), 0);
    ASSERT_EQ(runCapturingOutput({"gallery", "--data-dir", scratch.path(), "--renderer", "gl", glDir}), 0);
    for (const char* name :
         {"primitives", "strips", "outlines", "cursors", "digits", "masked", "host-shapes", "board"}) {
        std::string file = std::string("/") + name + ".png";
        expectSamePicture(std::string("gallery ") + name, canvasDir + file, glDir + file);
    }
}

TEST_P(RenderedSampleComparisonTest, BothRenderersDrawTheSameBoard)
{
    const RenderCase& c = GetParam();
    std::string canvasFile = scratch.path() + "canvas.png", glFile = scratch.path() + "gl.png";
    std::vector<std::string> common{"--data-dir", scratch.path()};
    common.insert(common.end(), c.options.begin(), c.options.end());
    if (c.save)
        common.insert(common.end(), {"--save", testing_support::sourcePath(c.save)});
    common.push_back(testing_support::sourcePath(c.sample));

    std::vector<std::string> canvas{"render", "--out", canvasFile};
    canvas.insert(canvas.end(), common.begin(), common.end());
    ASSERT_EQ(runCapturingOutput(canvas), 0);
    std::vector<std::string> gl{"render", "--renderer", "gl", "--out", glFile};
    gl.insert(gl.end(), common.begin(), common.end());
    std::string line;
    ASSERT_EQ(runCapturingOutput(gl, &line), 0);

    expectSamePicture(std::string("render ") + c.name, canvasFile, glFile);
    // Batching: a board of any size at any zoom is a few draw calls, not a
    // few a cell.
    std::size_t at = line.find("\"drawCalls\":");
    ASSERT_NE(at, std::string::npos) << line;
    int drawCalls = std::atoi(line.c_str() + at + 12);
    std::printf("renderer comparison %-22s GL draw calls of the frame: %d\n", c.name, drawCalls);
    EXPECT_GT(drawCalls, 0);
    EXPECT_LT(drawCalls, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RenderedSampleComparisonTest,
    testing::Values(
        RenderCase{"HeartPlain", "samples/heart-5x5.xml", {"--size", "540x960"}},
        RenderCase{"HeartSave", "samples/heart-5x5.xml", {"--size", "540x960"}, "samples/saves/heart-5x5-save.xml"},
        RenderCase{"HeartErrors", "samples/heart-5x5.xml", {"--size", "540x960", "--errors"},
                   "samples/saves/heart-5x5-save.xml"},
        RenderCase{"BoatSolution", "samples/boat-8x8.xml", {"--size", "540x960", "--solution"}},
        RenderCase{"BoatHint", "samples/boat-8x8.xml", {"--size", "540x960", "--hint"}},
        RenderCase{"Board30Solution", "samples/dapplo-30x30.xml", {"--solution"}},
        // Zoomed: a solved board shows its finished picture at the fitted
        // size, so these are boards in play.
        RenderCase{"HeartSaveZoomed", "samples/heart-5x5.xml", {"--size", "540x960", "--zoom", "2"},
                   "samples/saves/heart-5x5-save.xml"},
        RenderCase{"Board30Zoomed", "samples/dapplo-30x30.xml", {"--size", "540x960", "--zoom", "2.5"}},
        RenderCase{"Board50ZoomedFar", "samples/dapplo-50x50.xml", {"--size", "540x960", "--zoom", "10"}},
        RenderCase{"Board50Solution", "samples/dapplo-50x50.xml", {"--size", "720x1280", "--solution"}}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });
