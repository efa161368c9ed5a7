// The software canvas's pictures, pinned byte for byte: scenes of every
// kind of drawing (flat, noisy, glyph-like and one-texel-value textures,
// nearest and linear, straight, turned, flipped and stretched quads, parts
// of strips, every blend factor, fills, lines, points, scissors, clears,
// retained frames) drawn from a fixed sequence of numbers, each picture
// checked against the hash of its bytes. The canvas's faster paths must
// give exactly these bytes; a change that means to change a picture
// updates the hash it prints.
//
// The numbers come from a generator of our own and become floats by exact
// integer divisions, and turns are Pythagorean (3-4-5, 5-12-13), so the
// scenes are the same with every standard library. Numbers for a call's
// arguments are drawn into named values first, last argument first (the
// order the pinned scenes were made in): the order in which a compiler
// evaluates arguments is its own, and differs between GCC for x86-64 and for
// ARM64.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SeededRandom.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using namespace engine;

namespace {

// Copying a Numbers copies its place in the sequence, which sceneHashes uses to replay a frame. In
// `between` the draw is 0 to 1024, so both ends can come up, and dividing by a power of two is
// exact: a draw of 512 in [0, 1] gives 0.5.
class Numbers : public SeededRandom {
public:
    using SeededRandom::SeededRandom;
    // In [from, to], in steps of 1/1024 of the range.
    float between(float from, float to) { return from + (to - from) * (static_cast<float>(below(1025)) / 1024.0f); }
};

// Exact 0 and 1 get a case each because `between` would hit them only about once in a thousand
// draws. One component in twelve may lie outside [0, 1], and the other nine cases stay inside. The
// cases use up one or two numbers, so changing the odds shifts everything drawn later in the
// scene.
float component(Numbers& n)
{
    switch (n.below(12)) {
    case 0: return 0;
    case 1: return 1;
    case 2: return n.between(-0.5f, 1.5f); // clamped by the canvas
    default: return n.between(0, 1);
    }
}

// One colour in four is white with an alpha that is 1 at least half the time; the others have
// random components and are opaque at least two times in three. Plain and opaque colours are this
// common so that shortcuts for them get exercised along with the general case.
Color4F colour(Numbers& n)
{
    if (n.below(4) == 0)
        return {1, 1, 1, n.below(2) ? 1.0f : component(n)};
    // The language evaluates a braced list from left to right, so these draws need no named
    // values, unlike the arguments of a function call. The same holds for the other braced lists
    // in the helpers below.
    return {component(n), component(n), component(n), n.below(3) ? 1.0f : component(n)};
}

// Three draws in ten give premultiplied alpha, two non-premultiplied, one a multiply, one no
// blending, and the last three any pair of the ten factors, equal ones included. The pair can be
// one that no ordinary drawing would use, which keeps the general path covered.
BlendFunc blendFunc(Numbers& n)
{
    static const unsigned factors[] = {blend::ZERO,          blend::ONE,       blend::SRC_COLOR,
                                       blend::ONE_MINUS_SRC_COLOR, blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA,
                                       blend::DST_ALPHA,     blend::ONE_MINUS_DST_ALPHA, blend::DST_COLOR,
                                       blend::ONE_MINUS_DST_COLOR};
    switch (n.below(10)) {
    case 0: case 1: case 2: return blendAlphaPremultiplied;
    case 3: case 4: return blendAlphaNonPremultiplied;
    // Source times destination plus nothing: the drawing multiplies what is already there.
    case 5: return {blend::DST_COLOR, blend::ZERO};
    case 6: return blendDisable;
    default: return {factors[n.below(10)], factors[n.below(10)]};
    }
}

// Flat white, flat colour, noise, a glyph-like blob in transparent black,
// and a flat colour but for one texel.
Texture2D* texture(Numbers& n)
{
    // The inner draw picks the range and the outer one the size, so each side is 1 to 6 texels
    // half the time and 1 to 48 otherwise. Tiny sides, down to a single texel, bring out the edge
    // cases of sampling. Width and height are chosen apart, so long thin strips occur as well.
    const int width = 1 + n.below(n.below(2) ? 6 : 48), height = 1 + n.below(n.below(2) ? 6 : 48);
    const int kind = n.below(5);
    std::uint8_t flat[4];
    // Drawn for each kind, even for white and noise, which never read it. Only noise takes further
    // numbers, four for each texel.
    for (std::uint8_t& byte : flat)
        byte = static_cast<std::uint8_t>(n.below(256));
    if (n.below(2))
        flat[3] = 255;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * width + x) * 4];
            // A disc around the middle texel, tested in whole numbers so that no rounding is
            // involved. For 16 by 16 the condition is 8 * r² < 256, so texels less than about 5.7
            // from the middle are inside. The corners stay transparent black.
            const bool inside = 8 * ((x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2)) <
                                width * height;
            for (int k = 0; k < 4; ++k) {
                switch (kind) {
                case 0: p[k] = 255; break;
                case 1: p[k] = flat[k]; break;
                case 2: p[k] = static_cast<std::uint8_t>(n.below(256)); break;
                case 3: p[k] = inside ? flat[k] : 0; break;
                // The odd texel gets the complement of each byte. As 255 is odd, a byte never
                // equals its own complement, so this texel differs from the rest in all four
                // channels. A check for a flat texture that looks at only some texels would miss
                // it.
                default: p[k] = (x == width / 2 && y == height / 3) ? static_cast<std::uint8_t>(255 - flat[k]) : flat[k];
                }
            }
        }
    // The flag is the only number drawn among these arguments, so their order of evaluation does
    // not matter. The result is a raw pointer that the caller must take into a RefPtr to keep it
    // beyond the pool.
    Texture2D* made = Texture2D::createWithData(std::move(texels), width, height, n.below(2) != 0);
    if (n.below(4) == 0)
        made->setAliasTexParameters();
    return made;
}

// Six of the eight cases build a transform and the other two leave `t` as constructed. It is set
// on the canvas in either case, so nothing carries over from the previous call.
void transform(Canvas& canvas, Numbers& n, int width, int height)
{
    AffineTransform t;
    switch (n.below(8)) {
    case 0: {
        // Whole pixels from -20 to 20, so a quad on pixel edges stays on them. The next case moves
        // by fractions instead. Here y is drawn before x, following the rule of last argument
        // first.
        const float y = static_cast<float>(n.below(41) - 20);
        t = AffineTransform::translation(static_cast<float>(n.below(41) - 20), y);
        break;
    }
    case 1: {
        const float y = n.between(-20, 20);
        t = AffineTransform::translation(n.between(-20, 20), y);
        break;
    }
    case 2: {
        // One factor for both axes, from a quarter to five times the size, with an offset of up to
        // a full canvas in either direction. Much of such a drawing may fall outside and has to be
        // clipped.
        float s = n.between(0.25f, 5);
        t = {s, 0, 0, s, n.between(-1, 1) * width, n.between(-1, 1) * height};
        break;
    }
    case 3: {
        // 3-4-5 or 5-12-13, in any quadrant, scaled.
        const bool small = n.below(2);
        // Both pairs lie on the unit circle (0.36 + 0.64 = 1, and 25 + 144 = 169), so they serve
        // as cosine and sine without calling a library function whose last bits may vary. Flipping
        // the signs apart reaches the other quadrants: 53.13 degrees becomes 126.87 when only `c`
        // is negated.
        float c = small ? 0.6f : 5.0f / 13, s = small ? 0.8f : 12.0f / 13;
        if (n.below(2))
            c = -c;
        if (n.below(2))
            s = -s;
        const float scale = n.between(0.3f, 3);
        // The two axes stay perpendicular and equally long, so this turns and scales without
        // skewing. The origin lands somewhere on the canvas, which keeps part of most drawings in
        // view.
        t = {scale * c, scale * s, -scale * s, scale * c, n.between(0, 1) * width, n.between(0, 1) * height};
        break;
    }
    // Mirrors x to width - x, which maps the canvas onto itself; without the offset everything
    // would land left of it.
    case 4: t = {-1, 0, 0, 1, static_cast<float>(width), 0}; break;
    // Flips y from the far edge and stretches it by 0.5 to 2, so x and y are scaled differently
    // unless the factor is 1.
    case 5: t = {1, 0, 0, -n.between(0.5f, 2), 0, static_cast<float>(height)}; break;
    default: break;
    }
    canvas.setTransform(t);
}

// One coordinate in ten may lie up to three sides beyond the canvas, to test clipping of large
// shapes. Of the rest a third fall on whole or half pixels, where coverage rules have ties to
// settle, and the others are anywhere from 5 before the canvas to 5 past it.
float coordinate(Numbers& n, int side)
{
    if (n.below(10) == 0)
        return n.between(-3.0f * side, 4.0f * side);
    if (n.below(3) == 0) {
        // Runs from -2 to side + 2, so for a side of 100 it gives -2 to 102, just over both edges.
        const float whole = static_cast<float>(n.below(side + 5) - 2);
        return whole + (n.below(2) ? 0.5f : 0);
    }
    return n.between(-5, static_cast<float>(side + 5));
}

// Builds an upright quad with a texture rectangle, then sometimes replaces its corners. Nothing
// orders x0 before x1 or y0 before y1, so mirrored quads and quads without area come up too.
void drawQuad(Canvas& canvas, Numbers& n, const Texture2D& texture, int width, int height)
{
    // Each declarator is finished before the next one starts, so the four draws have a fixed order
    // even on one line.
    float x0 = coordinate(n, width), y0 = coordinate(n, height), x1 = coordinate(n, width), y1 = coordinate(n, height);
    // Two quads in three are moved to whole pixels. The cast cuts towards zero, so both -0.5 and
    // 0.5 become 0.
    if (n.below(3)) {
        x0 = static_cast<float>(static_cast<int>(x0));
        y0 = static_cast<float>(static_cast<int>(y0));
        x1 = static_cast<float>(static_cast<int>(x1));
        y1 = static_cast<float>(static_cast<int>(y1));
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // One case in five each for any part of the texture, one cell of a strip, coordinates reaching
    // outside the texture, and a vertical flip; the remaining one shows it whole. In the first and
    // third, u0 may exceed u1 and mirror the picture.
    switch (n.below(5)) {
    case 0: u0 = n.between(0, 1), u1 = n.between(0, 1), v0 = n.between(0, 1), v1 = n.between(0, 1); break;
    case 1: { // one cell of a strip
        // `cell` depends on `cells` and is always below it, so the cell lies within the strip.
        // With 4 cells and cell 1, u runs from 0.25 to 0.5, while v keeps its full height.
        const int cells = 1 + n.below(10), cell = n.below(cells);
        u0 = static_cast<float>(cell) / cells;
        u1 = static_cast<float>(cell + 1) / cells;
        break;
    }
    case 2: u0 = n.between(-1, 2), u1 = n.between(-1, 2), v0 = n.between(-1, 2), v1 = n.between(-1, 2); break;
    case 3: std::swap(v0, v1); break;
    default: break;
    }
    // The corners go in strip order, two at y0 and then two at y1. The y0 side takes v1, so v
    // falls as y grows unless the flip above swapped the two.
    Canvas::TexturedVertex corners[4] = {{{x0, y0}, u0, v1}, {{x1, y0}, u1, v1}, {{x0, y1}, u0, v0}, {{x1, y1}, u1, v0}};
    // One quad in six gets four unrelated corners. It may be skewed, folded or crossed, so code
    // that expects a rectangle or parallelogram must notice and not take its short way.
    if (n.below(6) == 0)
        for (Canvas::TexturedVertex& corner : corners)
            corner.position = {coordinate(n, width), coordinate(n, height)};
    canvas.drawTexturedQuad(texture, corners, colour(n));
}

// Makes one random drawing call, with blending and transform set anew. The scissor is different:
// it lasts from call to call. Three calls in fifteen set a new one, four turn it off and eight
// leave it as it was, so a picture depends on the order of all its calls.
void drawSomething(Canvas& canvas, Numbers& n, const std::vector<RefPtr<Texture2D>>& textures)
{
    const int width = canvas.getWidth(), height = canvas.getHeight();
    if (n.below(5) == 0) {
        canvas.setScissorEnabled(true);
        // The corner lies on the canvas, but width and height run from 0 to the side plus 4, so
        // the rectangle can be empty or hang over the edge.
        const int h = n.below(height + 5), w = n.below(width + 5), y = n.below(height);
        canvas.setScissorRect(n.below(width), y, w, h);
    } else if (n.below(3) == 0) {
        canvas.setScissorEnabled(false);
    }
    canvas.setBlendFunc(blendFunc(n));
    transform(canvas, n, width, height);
    // All twelve points are drawn even if the call uses fewer or none, so the amount of numbers
    // taken does not depend on which call follows. The counts passed below are at most 12; raising
    // them means enlarging this array too.
    Point points[12];
    for (Point& point : points)
        point = {coordinate(n, width), coordinate(n, height)};
    // Cases 0 to 4 fall to the default, so half of the calls are textured quads. Points and clears
    // share case 9 and come up about once in twenty calls each.
    switch (n.below(10)) {
    case 5: {
        const Color4F fill = colour(n);
        // The count is 3 to 12 and need not be a multiple of three, so a list can end in an
        // incomplete triangle. The colour was drawn first because it is the last argument.
        canvas.fillTriangles(points, 3 + n.below(10), fill);
        break;
    }
    case 6: {
        const Color4F fill = colour(n);
        canvas.fillTriangleFan(points, 3 + n.below(10), fill);
        break;
    }
    case 7: {
        const Color4F fill = colour(n);
        canvas.fillTriangleStrip(points, 3 + n.below(10), fill);
        break;
    }
    case 8: {
        const Color4F line = colour(n);
        const float lineWidth = n.between(0, 6);
        canvas.drawLines(points, 2 + n.below(10), lineWidth, line);
        break;
    }
    case 9:
        if (n.below(2)) {
            const Color4F dot = colour(n);
            const float size = n.between(0, 9);
            canvas.drawPoints(points, 1 + n.below(10), size, dot);
        } else {
            canvas.clear(colour(n));
        }
        break;
    default: drawQuad(canvas, n, *textures[n.below(static_cast<int>(textures.size()))], width, height); break;
    }
}

// FNV-1a over the bytes.
std::uint64_t hashOf(const std::vector<std::uint8_t>& bytes)
{
    // The standard 64-bit start value and prime of FNV. The multiplication wraps modulo 2^64,
    // which is well defined for unsigned numbers and part of the algorithm. Without bytes the
    // start value itself is returned.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

// The scene of one seed: its canvas, textures and calls, drawn at once or
// as three retained frames (the middle one with other calls), these drawn
// in bands of rows as `bands` says. With `retainedOnly`, nothing for a
// scene drawn at once.
std::vector<std::uint64_t> sceneHashes(std::uint64_t seed, const Canvas::DrawingBands& bands, bool retainedOnly)
{
    // Collects the textures of this one scene. Being declared first, it is destroyed last, and its
    // end frees them before the next of the hundreds of seeds begins.
    AutoreleasePool pool;
    Numbers n(seed);
    // A third of the widths are 200 to 319 and the others 8 to 107; heights are 150 to 269 or 8 to
    // 107. Most scenes are small to keep the run short, with enough large ones to give long rows
    // and many bands.
    const int width = n.below(3) == 0 ? 200 + n.below(120) : 8 + n.below(100);
    const int height = n.below(3) == 0 ? 150 + n.below(120) : 8 + n.below(100);
    Canvas canvas(width, height);
    canvas.setDrawingBands(bands);
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < 4; ++i)
        textures.emplace_back(texture(n));
    const int calls = 1 + n.below(40);
    std::vector<std::uint64_t> hashes;
    // About a third of the seeds become retained scenes. This is decided after the textures and
    // the number of calls are drawn, so both kinds of scene start alike.
    if (n.below(3) == 0) {
        // Each frame works on a copy of this state, so frames 0 and 2 make the same calls with the
        // same arguments. The canvas must go from one list of calls to another and back again.
        const Numbers start = n;
        for (int frame = 0; frame < 3; ++frame) {
            Numbers calling = start;
            // Skipping a single number shifts all later draws, so the middle frame gets quite
            // different calls from the same textures.
            if (frame == 1)
                calling.next();
            canvas.beginRetainedFrame();
            for (int i = 0; i < calls; ++i)
                drawSomething(canvas, calling, textures);
            canvas.endRetainedFrame();
            // Read only after the frame has ended, and once for each frame, so a fault in the
            // first or middle picture shows even if the last one is right.
            hashes.push_back(hashOf(canvas.getPixels()));
        }
    } else if (!retainedOnly) {
        for (int i = 0; i < calls; ++i)
            drawSomething(canvas, n, textures);
        hashes.push_back(hashOf(canvas.getPixels()));
    }
    // Holds three hashes for a retained scene, one for a scene drawn at once, and none if that
    // scene was to be left out.
    return hashes;
}

// The hash of all of a seed's pictures, as drawn when they were pinned.
struct Pinned {
    std::uint64_t seed;
    std::uint64_t hash;
};

// An entry belongs to the exact sequence of draws made by the helpers above. Adding, removing or
// reordering a single draw there changes nearly all of these hashes although the canvas is the
// same, so change helpers and canvas separately.
const Pinned pinned[] = {
    {0, 0xcc47c95d0ce79a37ull}, {1, 0xbb60a22e0d75e851ull}, {2, 0x2212a5c29d487a30ull},
    {3, 0x0318d2ca38ee6236ull}, {4, 0x5cd30aafda2c9cf5ull}, {5, 0x479869495af6b88eull},
    {6, 0x93e9b8fdbb50fd96ull}, {7, 0x781061ddd86f67b3ull}, {8, 0x8bb4ab93b6dc5243ull},
    {9, 0x9f61eeaf4aab7f50ull}, {10, 0x7647a691ed8a3d80ull}, {11, 0xbcf499c9e4696220ull},
    {12, 0x1a233f187a82d370ull}, {13, 0xd950fb5dbed4c3ceull}, {14, 0x7891d5aab806d1e0ull},
    {15, 0x92fc6c9513f6d5fdull}, {16, 0x8b5019284b93d90full}, {17, 0xe4bafcbc1dba5c67ull},
    {18, 0xfa7c642727153923ull}, {19, 0xcdcc0ea9be8bf912ull}, {20, 0x884c765f7ea8717dull},
    {21, 0x027dfbba5cbab072ull}, {22, 0x52fea390b358d773ull}, {23, 0x6808aa411bbaacbeull},
    {24, 0xc6978e00d74397f9ull}, {25, 0x83d827b6108d7630ull}, {26, 0x335b240794c30680ull},
    {27, 0xb145da85285b3bbaull}, {28, 0xbe2be8ad306ab0a0ull}, {29, 0x05467c549224b564ull},
    {30, 0x6826605c858fcf00ull}, {31, 0x88f44339d0af4405ull}, {32, 0xe0b9c2e94f6b82a8ull},
    {33, 0x0906e67ad2106886ull}, {34, 0xf5b088b914772238ull}, {35, 0x11511b863d3d92aeull},
    {36, 0xb8b4bf42759b9d70ull}, {37, 0x89bbab8af109e490ull}, {38, 0xec085720b0da8965ull},
    {39, 0xe3126b6cffa10271ull}, {40, 0xe96201aef18bf35cull}, {41, 0x20a25d9378348eeeull},
    {42, 0xee2f8700ac1f45dfull}, {43, 0x85b7f91726d4e45full}, {44, 0x3af73375a3fd3e02ull},
    {45, 0x85ffcd9828456c37ull}, {46, 0xe908a1ed388322c0ull}, {47, 0x75f8f7b96475c8f3ull},
    {48, 0x354d57f494c0a74full}, {49, 0x8a877623c8eb9920ull}, {50, 0x12852d5207c1b263ull},
    {51, 0xf225ea77c8b9858cull}, {52, 0x17186dfd3d01cfc7ull}, {53, 0xe0a94f24e8d49936ull},
    {54, 0x905bb63e6e321063ull}, {55, 0x1f38dab7c0ece3aaull}, {56, 0xf25aa5653e04fe5dull},
    {57, 0x799051385e57ed14ull}, {58, 0x6bf659b8873d4bddull}, {59, 0x672ee4e23659f08eull},
    {60, 0xa89a9dd4bfee404bull}, {61, 0x48c07271211cf980ull}, {62, 0x39163ca763d39762ull},
    {63, 0xd3c9a8f4bd91fd9bull}, {64, 0x93dc3393b7951a51ull}, {65, 0x4fe6a73f95939fdaull},
    {66, 0xd75f17d5cc7d650aull}, {67, 0x70ff4ea65346410bull}, {68, 0xecf54b85ba4e97eeull},
    {69, 0x9629c02f3d01626cull}, {70, 0x081802474e2e514bull}, {71, 0x9775aea651f71bc1ull},
    {72, 0x653d828c69e7729cull}, {73, 0x3e8ee50ba204e478ull}, {74, 0x42358ede8eb720c3ull},
    {75, 0x570df2f4f45464ceull}, {76, 0x2db75b481e083f25ull}, {77, 0x37e5a38e3a2be58aull},
    {78, 0xb7301dd76165a5d8ull}, {79, 0xab1e627d4e5cbaeaull}, {80, 0xb89bd18c8694d3c6ull},
    {81, 0x3547aa5275eecbe0ull}, {82, 0xa0716fd376f675feull}, {83, 0x4eb53348dd76c1fcull},
    {84, 0x25e7befd141fcc6bull}, {85, 0xc59ef34cc3f67307ull}, {86, 0x2c68948bacc825d8ull},
    {87, 0xff2e0cd2fa0acd63ull}, {88, 0xc8d42da61dfadec3ull}, {89, 0xe454776c70e04b60ull},
    {90, 0xbd3a3a1cbda3cec0ull}, {91, 0xa67a18f66f4367e4ull}, {92, 0x3ae2d252b01c4282ull},
    {93, 0x125ac052bc1313beull}, {94, 0xd4eea17254c25e24ull}, {95, 0x146b4de02d351bbeull},
    {96, 0x172f39ccb9d44d3dull}, {97, 0x5582b48b5dc8900aull}, {98, 0x2ce128eccbf2dff3ull},
    {99, 0x21bf27e05b4fb6a0ull}, {100, 0xcedeb35cbbf755c0ull}, {101, 0x264ef01c178540b0ull},
    {102, 0x2b0582fe002a5d13ull}, {103, 0x778eaec704590b7aull}, {104, 0x5a6f7ea91e680589ull},
    {105, 0xd30a1b7ee55ef89eull}, {106, 0x79e0c4a33e8f4818ull}, {107, 0xe5dd29584b16e5f8ull},
    {108, 0xec074f2a8abfad69ull}, {109, 0x67742f36151f33e0ull}, {110, 0x4703a7c6319de149ull},
    {111, 0x917b1727a1737912ull}, {112, 0xf34c68a3417dc554ull}, {113, 0xcfd8c47b4e1f0de6ull},
    {114, 0xbe5327abd81f0787ull}, {115, 0x57a931ac6e97ac27ull}, {116, 0x3db971f0715a3b3bull},
    {117, 0x87a0fa6b0c4c0566ull}, {118, 0x7ba2df66e7a2990bull}, {119, 0x9a6af1c338145375ull},
    {120, 0x8eab340bf4c27ae4ull}, {121, 0x81a14b5c9ea4302dull}, {122, 0x84b14fee84d52168ull},
    {123, 0x132da500ed75b8f2ull}, {124, 0x8b205a1e8bc50889ull}, {125, 0xb5acec15f4ccbf1full},
    {126, 0xaf1631c39bec131bull}, {127, 0x4994596deac592d1ull}, {128, 0xd667c94ca0abe072ull},
    {129, 0x1432a10671d6039eull}, {130, 0xe2d096dcffed1ef3ull}, {131, 0xc206b5310965e192ull},
    {132, 0x0a63ab536f2cfdf0ull}, {133, 0x8694506aa88a0cbfull}, {134, 0xe11c99ca9d6975ddull},
    {135, 0xcdb39c1ed84b0e46ull}, {136, 0xa5f59c38fd149660ull}, {137, 0x6365c32baa997660ull},
    {138, 0xe53f0d74bf946388ull}, {139, 0x60b5463c19ac465eull}, {140, 0xaa5b735c2b61d575ull},
    {141, 0x3118a90c0910e188ull}, {142, 0xf478c2067a1e99a4ull}, {143, 0xfb680ddf3938d6edull},
    {144, 0x2392c992d02c266dull}, {145, 0x9cf5889fced413c8ull}, {146, 0x8b5aa96e38c4bb78ull},
    {147, 0x3b95bcc2821a65ceull}, {148, 0xca82dc0d6b112d5bull}, {149, 0x24cd11335117fc5aull},
    {150, 0x78d25c6b2326a71cull}, {151, 0xa3d7c51a53ef7a64ull}, {152, 0x42f38259019ac3bdull},
    {153, 0xb01eccaa3959c4beull}, {154, 0x855ba9a7b9e229f3ull}, {155, 0x7ef20f64c252d0a0ull},
    {156, 0x0a7f6ed983989db0ull}, {157, 0xd8f7f16c365a2fd4ull}, {158, 0x2a5ab83d87afc94cull},
    {159, 0x8612ebe7d9f1b7ffull}, {160, 0x7be36d8984957344ull}, {161, 0x04450f80eba6b89eull},
    {162, 0x6d29dfb092a5227aull}, {163, 0x6486f419d83990efull}, {164, 0x0fdd98cebfc51a8cull},
    {165, 0x5f7e3258cdee1ec0ull}, {166, 0x7e1cca7e3e0ded20ull}, {167, 0x4acdaedfc8dbf84dull},
    {168, 0x11fc5ce40b6749dbull}, {169, 0x9f420ba05fab3a63ull}, {170, 0x4b26cd4b418ba2eeull},
    {171, 0x363f3f79b7886b52ull}, {172, 0x7afa9d2309650f6full}, {173, 0x9e1009aecf77ba10ull},
    {174, 0x2d5558d09ce90bbeull}, {175, 0x408b867b4e8b138dull}, {176, 0xa8e85ae4945e43e6ull},
    {177, 0x29835cf1d0d8ac95ull}, {178, 0xb1b9ec96683397d4ull}, {179, 0xe70cac8e45951d22ull},
    {180, 0x1ffef53810d2381cull}, {181, 0x7e757924e3650911ull}, {182, 0x5d566583cd2fe3afull},
    {183, 0x6846ffe5fc711f25ull}, {184, 0x525e5ab167e18b65ull}, {185, 0x0f4054f3269b1727ull},
    {186, 0x26b41b33b1be3419ull}, {187, 0xaea03fa752be11d5ull}, {188, 0xd2a094d428ec23d6ull},
    {189, 0x4cd05471ae4fd471ull}, {190, 0x4a7f28cd10703b5eull}, {191, 0x3ab50cb553c8eeeaull},
    {192, 0x03480a29d6ff05e5ull}, {193, 0xe4e37ed1a29874d8ull}, {194, 0xf150d0f782b5e4e9ull},
    {195, 0xbc6a80f84914b6bfull}, {196, 0xc69e55fec37130e0ull}, {197, 0x56bcb00e0ad83a1cull},
    {198, 0xe07a0f7516b2c4c1ull}, {199, 0x2abdb358d326d0d2ull}, {200, 0x939888461d67de3eull},
    {201, 0xe9f32717d8b0128aull}, {202, 0xa7d816aba52ccd3eull}, {203, 0xf6b741a6795a782cull},
    {204, 0xc265acce712614acull}, {205, 0x12024ec189075770ull}, {206, 0x7abd1c9921e90512ull},
    {207, 0xc082aadbcea6ab7cull}, {208, 0xd735bb9a79695e47ull}, {209, 0x7a62ae1993ef4ca2ull},
    {210, 0x0fd1d81c581abbc0ull}, {211, 0x97f27dca5240c1f6ull}, {212, 0x9d8c055e011bd6f5ull},
    {213, 0xb22396005c934fc2ull}, {214, 0xbb0ead72b755af39ull}, {215, 0x2f2d61b7d1e3edd8ull},
    {216, 0xcea770a0b550a60eull}, {217, 0x0d71033919b204adull}, {218, 0x79f1902cd936f3ffull},
    {219, 0xe9bce8dc2f6d2cb9ull}, {220, 0xab3183c9f1c6e228ull}, {221, 0x7849a2524adf52f4ull},
    {222, 0x41f5669f2f6ece05ull}, {223, 0xb55b1dece1ce1e68ull}, {224, 0x355988cdb82a1eeaull},
    {225, 0x07e68979c760d9ccull}, {226, 0x0f6241a560739e65ull}, {227, 0x1dd59fced970ce78ull},
    {228, 0xcb9cc79e3f4df95aull}, {229, 0x3919638b7e1abb47ull}, {230, 0xfdc1ecd598051361ull},
    {231, 0xd6142fe40f732346ull}, {232, 0xa38edd1540779accull}, {233, 0x91415c0e10dd9536ull},
    {234, 0xf0f00c11dc8718f7ull}, {235, 0x9052b00e4cad1761ull}, {236, 0xcd842493501596dbull},
    {237, 0xdebd6e126073691full}, {238, 0x1d1b00f43e4a0d92ull}, {239, 0xefd90e7be4b5d9e4ull},
    {240, 0x0946751972eb44c0ull}, {241, 0x818277e9944c4b9eull}, {242, 0x0ddc16ec52f2a0b7ull},
    {243, 0xcef0462612126ad7ull}, {244, 0xee85c4b7bbba5a69ull}, {245, 0x1b5a1a8a5a8fc2a5ull},
    {246, 0xc8b816e3a4ee6082ull}, {247, 0xbb90cd2e4653a4e0ull}, {248, 0x3726de49c43f658bull},
    {249, 0xe8a354a719a66c6eull}, {250, 0x998727099ce703e4ull}, {251, 0xae1614c55137b559ull},
    {252, 0x960f52aebc3c0939ull}, {253, 0xdfbcb5c9ef6912cbull}, {254, 0x0c1107dc0766a330ull},
    {255, 0xaa8f5672ab1aad04ull}, {256, 0xe895bd6e12bdba31ull}, {257, 0x66aa841ce6974f59ull},
    {258, 0xcfec888866551f14ull}, {259, 0xc76505a90885c2f2ull}, {260, 0xd80c7967d185aa81ull},
    {261, 0xac9ea00e143e1a52ull}, {262, 0x06feff7f6c372a07ull}, {263, 0xfa779744a88d2559ull},
    {264, 0x2a0b79f262824c68ull}, {265, 0xbb26695c479cfff1ull}, {266, 0x538b9e65cd358108ull},
    {267, 0xe2cd75064b5211c5ull}, {268, 0xa6dabdf051f8a965ull}, {269, 0x80579897adc29238ull},
    {270, 0x6e28c4569c9b6522ull}, {271, 0x7a893768771027b3ull}, {272, 0xda1a8fc179d68168ull},
    {273, 0xb3269e4d5f2005f6ull}, {274, 0x6215df2c9df57e69ull}, {275, 0x3a39281b3b5b71d3ull},
    {276, 0x16e49bf6d61ea27dull}, {277, 0x57dcb8e5c0e90718ull}, {278, 0x4cb2ed2916ae13a6ull},
    {279, 0xbe0410d735b348a0ull}, {280, 0xaddedd0347c00e44ull}, {281, 0x9c86aa452a853696ull},
    {282, 0xf30479cf16b6f250ull}, {283, 0x232a2c71752a7360ull}, {284, 0xecd8c1fd625eaf97ull},
    {285, 0x1d2fcc1d2cf283d4ull}, {286, 0x368fc45a7d180d06ull}, {287, 0x15f1e00e4a428450ull},
    {288, 0x1d0f71fbfb1a2662ull}, {289, 0x91a5c9b5dbebcf0bull}, {290, 0x985a8fa9e0f64ab8ull},
    {291, 0x4f86cb1958e67411ull}, {292, 0x26f3e3807efa090full}, {293, 0xadce5dd1018ab1e5ull},
    {294, 0x7e2da2456d0dc70cull}, {295, 0x8dd3959976bb5ad3ull}, {296, 0x9fc425bbad8eb561ull},
    {297, 0x070407cb9dda1a78ull}, {298, 0xf9c74f6372f55bbfull}, {299, 0xe4f0bf837a913e73ull},
    {300, 0x84168ca95d4a6f7dull}, {301, 0xdd7c638132c75689ull}, {302, 0xefd910c3b4bb133dull},
    {303, 0x9aeb43331f740db8ull}, {304, 0x004330bf1e2b369bull}, {305, 0x44570e38e013e4feull},
    {306, 0xcf1f99868af29be0ull}, {307, 0x5fb9ddcec1dc3175ull}, {308, 0xe99088a917a8e096ull},
    {309, 0x815bf217da773a32ull}, {310, 0x2a55afee03d816c3ull}, {311, 0x15a3095f70c99c43ull},
    {312, 0xfe709c54e8daa8cdull}, {313, 0xeaa58bbf99bbb864ull}, {314, 0xe82b13e6f2cdad78ull},
    {315, 0x41edba011cac3954ull}, {316, 0xc63312539078198eull}, {317, 0x6c12d30cc5cf6051ull},
    {318, 0xf1f212efdb1eef11ull}, {319, 0xaebba85d9683a1a3ull}, {320, 0x8fb1465ca22fcbc3ull},
    {321, 0x1ad5fe3b32e0a662ull}, {322, 0xf0987cc33a591207ull}, {323, 0xc70fd2af9538de6cull},
    {324, 0x45b200eda4ff0297ull}, {325, 0xffb93d2d562c1a07ull}, {326, 0x39dc80266bf42854ull},
    {327, 0x0a68a3c6b9d88715ull}, {328, 0x163949338f32eea5ull}, {329, 0xc35f4c2700da6157ull},
    {330, 0x0d7a99b71e8fdb8bull}, {331, 0x4b753b1cd6280c43ull}, {332, 0xebc6b026e6259559ull},
    {333, 0xf926f6dac1d54af5ull}, {334, 0xf68793c28fdeb19eull}, {335, 0x4e278d24e74675b0ull},
    {336, 0x4c15aa798b069a03ull}, {337, 0xb6266c8b32456023ull}, {338, 0x253069cd2f2e90d2ull},
    {339, 0x0a372ad795a9a07dull}, {340, 0xd1bd6581e81ba4a1ull}, {341, 0x4bec69466773ce5cull},
    {342, 0xd0412fdd7d1114c8ull}, {343, 0xcebfd1445020e550ull}, {344, 0x07e5cf4ea4fc3d71ull},
    {345, 0x91541b21619d853bull}, {346, 0x9dc65e88033e29a5ull}, {347, 0x477a207ccfd09defull},
    {348, 0x6454093c4941a05aull}, {349, 0x6758380399adf6e5ull}, {350, 0x05723bb8059dd110ull},
    {351, 0xe2a393249f52077dull}, {352, 0x5ad477286be16a00ull}, {353, 0x02664a33c3fd790eull},
    {354, 0x087064ea6e68ae60ull}, {355, 0x8a061808bd716799ull}, {356, 0xc97498ca3a98e60bull},
    {357, 0x8597e00404821f8dull}, {358, 0xaf001c2d59ae737eull}, {359, 0x32367494fcb82deaull},
    {360, 0xc25238847089f3fcull}, {361, 0x10fde65d20b3032full}, {362, 0x396d505565046b33ull},
    {363, 0xe1d4ffa8e3708bbcull}, {364, 0x6d07121d4a5f7214ull}, {365, 0xf9cc81a0799e8f99ull},
    {366, 0x3591be59aa5c99c4ull}, {367, 0xd4a721569c5a543bull}, {368, 0xa517cf4c4b9d0feeull},
    {369, 0x33ba90cfba7e82dcull}, {370, 0x27d1c973eff6daaeull}, {371, 0x738a14186e53b9d4ull},
    {372, 0x13dda0ed8df108feull}, {373, 0xda4f7fb5b453c753ull}, {374, 0xda1f8398590806dcull},
    {375, 0xc3367c2a60773472ull}, {376, 0xf5120b92b4eb7654ull}, {377, 0xf33f19d616bf37c1ull},
    {378, 0x97e6435acdd400d9ull}, {379, 0xe5d28dd588fee64full}, {380, 0x1c777c01e99ae1ccull},
    {381, 0xd9351c0558a000feull}, {382, 0x1c5edf2e383d1526ull}, {383, 0x5c2b1309888c4fabull},
    {384, 0xd6510c5251b79ac0ull}, {385, 0xe4d57de98071de7full}, {386, 0x2f51fdef89bc4933ull},
    {387, 0x256543eaab59947dull}, {388, 0x4ce6b63c81042c70ull}, {389, 0x5df4b5add9d3d6c0ull},
    {390, 0x8a55d72d04c8288eull}, {391, 0xacf62d5331ea0f55ull}, {392, 0xfc9b10f1a871c932ull},
    {393, 0x56b5f8513f8f7b7aull}, {394, 0x8acb61733c6fd738ull}, {395, 0x52b329fd5a49845full},
    {396, 0xb92f9e14f5667ab6ull}, {397, 0x3eda1037d7ec665dull}, {398, 0xcf9d4a613b70e2e1ull},
    {399, 0xd334a3df91790525ull},
};

// The pinned hash of all of a scene's pictures.
void expectPinned(const Pinned& scene, const std::vector<std::uint64_t>& hashes)
{
    // Folds the picture hashes together with the same xor and multiply, a whole 64-bit hash at a
    // time instead of a byte. The order counts, so swapping two different frames gives another
    // result.
    std::uint64_t all = 0xcbf29ce484222325ull;
    for (std::uint64_t hash : hashes)
        all = (all ^ hash) * 0x100000001b3ull;
    // The longest text is 46 characters and the terminator: a seed of up to 20 digits, 16 hex
    // digits and 10 characters around them.
    char shown[64];
    // Printed in the form of a table entry, so it can be pasted over the old one. The casts match
    // %llu and %llx on platforms where std::uint64_t is unsigned long.
    std::snprintf(shown, sizeof shown, "{%llu, 0x%016llxull},", static_cast<unsigned long long>(scene.seed),
                  static_cast<unsigned long long>(all));
    // An expectation and not an assertion, so one run goes on and lists every scene that changed.
    EXPECT_EQ(all, scene.hash) << "seed " << scene.seed << " now draws " << shown;
}

TEST(CanvasPinnedPicturesTest, EverySceneHasItsPinnedBytes)
{
    // Draws both kinds of scene. The result is never empty here, because without `retainedOnly` a
    // scene gives either one hash or three.
    for (const Pinned& scene : pinned)
        expectPinned(scene, sceneHashes(scene.seed, {1}, false));
}

// Retained frames drawn in bands on several threads: each band a few rows
// or one (the scenes are small: with the usual sizes most would be one
// band), and as a canvas starts.
TEST(CanvasPinnedPicturesTest, RetainedScenesHaveTheirPinnedBytesOnAnyNumberOfThreads)
{
    struct Banding {
        const char* name;
        Canvas::DrawingBands bands;
    };
    // All three are compared with the same table as the test above, so the way rows are split must
    // not alter a byte. The last entry asks a throwaway canvas for its bands and so follows the
    // default if that changes.
    const Banding bandings[] = {
        {"three threads, bands of a row or more", {3, 0, 1, 5}},
        {"five threads, bands of 7 rows or more", {5, 0, 7, 2}},
        {"as a canvas starts", Canvas(1, 1).getDrawingBands()},
    };
    for (const Banding& banding : bandings) {
        // Adds the banding to a failure message, as expectPinned knows only the seed.
        SCOPED_TRACE(banding.name);
        for (const Pinned& scene : pinned) {
            const std::vector<std::uint64_t> hashes = sceneHashes(scene.seed, banding.bands, true);
            // A scene drawn at once returns nothing here. Folding an empty list would give the
            // bare start value and fail, so it is skipped; the test above covers it.
            if (!hashes.empty())
                expectPinned(scene, hashes);
        }
    }
}

} // namespace
