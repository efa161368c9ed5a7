// dapplo gallery OUTDIR: one PNG per kind of drawing of the drawing
// utilities, for a person to look at.

#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/RendererOption.h"
#include "tools/dapplo/ExitStatus.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/String.h"
#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/TargetRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/actions/TintTo.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureDrawing.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLDrawTarget.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/view/QVGenGuiDrawPrimitives.h"
#include "generic/view/QVGenGuiMaskingNode.h"
#include "generic/view/QVGenGuiUtils.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::DrawTarget;
using engine::Color4F;
using engine::Point;
using engine::PointArray;

namespace {

// Draws nine fixed pictures with the drawing utilities and saves each as a PNG. runGallery walks a
// table that pairs a file name and size with a draw function, and gives every picture its own
// autorelease pool and draw target. That target is cleared and made current before the draw
// function runs, because many of the drawing calls take no target. Most functions draw directly;
// drawMasked visits a small node tree once, and drawBoard runs a scene through the shared
// director. Failures are counted rather than ending the loop, and decide the exit status.
// defineGallery ties the command line to the request that runGallery reads.
constexpr Color4F paper{0.96f, 0.95f, 0.92f, 1};
constexpr Color4F ink{0.12f, 0.12f, 0.16f, 1};
constexpr Color4F red{0.85f, 0.1f, 0.1f, 1};
constexpr Color4F blue{0.15f, 0.35f, 0.85f, 1};
constexpr Color4F green{0.1f, 0.6f, 0.3f, 1};
constexpr Color4F grey{0.75f, 0.75f, 0.72f, 1};

// `file` is a bare name, which runGallery appends to the output directory. The draw functions use
// fixed coordinates laid out for the width and height given beside them, so the two change
// together.
struct Picture {
    const char* file;
    int width, height;
    std::function<void(DrawTarget&)> draw;
};

// Takes a corner and a size, while drawSolidRect wants two opposite corners: 31, 101, 38, 38
// becomes (31, 101) to (69, 139).
void fillRect(float x, float y, float w, float h, Color4F color)
{
    engine::draw::drawSolidRect({x, y}, {x + w, y + h}, color);
}

// A light grid of `pitch` under everything, so that sizes can be read off.
void drawGrid(DrawTarget& canvas, float pitch)
{
    std::vector<Point> lines;
    // Both loops include the far edge: a width of 400 at pitch 20 gives 21 vertical lines, x = 0
    // to 400. The pitch must be above zero, or the loops would not end.
    for (float x = 0; x <= static_cast<float>(canvas.getWidth()); x += pitch)
        lines.insert(lines.end(), {{x, 0}, {x, static_cast<float>(canvas.getHeight())}});
    for (float y = 0; y <= static_cast<float>(canvas.getHeight()); y += pitch)
        lines.insert(lines.end(), {{0, y}, {static_cast<float>(canvas.getWidth()), y}});
    engine::draw::lineWidth(1);
    // The list holds two points per line, and the count passed is that of the points, not of the
    // lines.
    drawLines(lines.data(), static_cast<unsigned>(lines.size()), {0.88f, 0.87f, 0.84f, 1});
}

void drawPrimitives(DrawTarget& canvas)
{
    drawGrid(canvas, 20);
    // Octagons and diamonds of growing size.
    for (int i = 0; i < 6; ++i) {
        // The centres run from x = 30 to 280 in steps of 50 while the size grows from 6 to 36 in
        // steps of 6; the diamonds below use the same columns.
        Point p(30.0f + 50 * i, 250);
        drawOctoPoints(&p, 1, 6.0f + 6 * i, red);
        Point q(30.0f + 50 * i, 200);
        drawDiamondPoints(&q, 1, 6.0f + 6 * i, blue);
    }
    drawDottedLine({20, 160}, {380, 160}, 18, 5, ink);
    drawDottedCircle({80, 80}, 50, 0, 24, 5, green);
    drawSolidCircle({80, 80}, 30, 40, red);
    // A wavy ribbon as one strip (upper and lower edge in turn) and a fan
    // of separate lines.
    std::vector<Point> strip;
    // 25 steps give 50 points, from x = 170 to 266. Each step adds the upper point before the
    // lower one, 24 units apart; the strip needs that alternation to fill the ribbon without gaps.
    for (int i = 0; i <= 24; ++i) {
        float x = 170.0f + 4 * static_cast<float>(i), y = 80 + 25 * std::sin(static_cast<float>(i) / 4);
        strip.emplace_back(x, y + 12);
        strip.emplace_back(x, y - 12);
    }
    drawStripPoly(strip.data(), static_cast<unsigned>(strip.size()), blue);
    std::vector<Point> lines;
    // Each line runs through the centre (330, 80) to both sides, so eight steps over half a turn
    // make the full fan. At i = 4 the angle is a quarter turn and the line goes from (330, 30) to
    // (330, 130).
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 8;
        lines.insert(lines.end(), {{330 - 50 * std::cos(a), 80 - 50 * std::sin(a)},
                                   {330 + 50 * std::cos(a), 80 + 50 * std::sin(a)}});
    }
    engine::draw::lineWidth(2);
    drawLines(lines.data(), static_cast<unsigned>(lines.size()), ink);
    // The engine's own immediate mode: outline, filled polygon and points.
    Point triangle[3] = {{330, 230}, {380, 230}, {355, 275}};
    // The fill gets its colour as an argument, while the outline and the points use the one set by
    // drawColor4F. The outline comes after the fill so that it stays visible on top.
    engine::draw::drawSolidPoly(triangle, 3, green);
    engine::draw::drawColor4F(ink.r, ink.g, ink.b, 1);
    engine::draw::lineWidth(3);
    engine::draw::drawPoly(triangle, 3, true);
    engine::draw::pointSize(4);
    Point dots[3] = {{320, 285}, {340, 285}, {360, 285}};
    engine::draw::drawPoints(dots, 3);
}

// The path is in canvas coordinates and must not be empty. `width` is the full width of the strip
// built around it.
void drawPathStrip(const std::vector<Point>& path, float width, Color4F color)
{
    PointArray* strip = QVGenGuiUtils::getPolygonStripFromPath(PointArray::create(path), width);
    drawStripPoly(strip->data(), static_cast<unsigned>(strip->count()), color);
    // The path itself, thin, on top.
    engine::draw::drawColor4F(1, 1, 1, 1);
    engine::draw::lineWidth(1);
    // The path is left open here; a closed shape has to repeat its first point, as the square in
    // drawStrips does.
    engine::draw::drawPoly(path.data(), static_cast<unsigned>(path.size()), false);
}

void drawStrips(DrawTarget& canvas)
{
    drawGrid(canvas, 20);
    drawPathStrip({{20, 260}, {180, 260}}, 4, ink);
    // One bend, then a U with two bends the same way, then a staircase whose bends alternate, so
    // that joins are seen turning to either side.
    drawPathStrip({{20, 220}, {120, 220}, {120, 140}}, 10, blue);
    drawPathStrip({{160, 220}, {160, 140}, {260, 140}, {260, 220}}, 14, green);
    drawPathStrip({{300, 140}, {300, 180}, {340, 180}, {340, 220}, {380, 220}, {380, 260}}, 8, red);
    // A closed square: the first point repeated at the end.
    drawPathStrip({{40, 40}, {120, 40}, {120, 100}, {40, 100}, {40, 40}}, 12, blue);
    // A one-point path is a square of the width around it.
    drawPathStrip({{200, 70}}, 20, ink);
    // The outline of a path as one closed polygon.
    PointArray* outline =
        QVGenGuiUtils::getPolygonOutlineFromPath(PointArray::create({{260, 40}, {360, 40}, {360, 100}}), 16);
    engine::draw::drawColor4F(red.r, red.g, red.b, 1);
    engine::draw::lineWidth(2);
    engine::draw::drawPoly(outline->data(), static_cast<unsigned>(outline->count()), true);
}

// `corners` holds the corner of each cell with the smallest x and y, in the group's own
// coordinates and in steps of `size`. `offset` only places the group in the picture.
void drawGroup(const std::vector<Point>& corners, int size, Point offset)
{
    for (const Point& corner : corners)
        fillRect(corner.x + offset.x + 1, corner.y + offset.y + 1, static_cast<float>(size) - 2,
                 static_cast<float>(size) - 2, grey);
    // The outlines are computed from the corners without the offset, so it is added to every point
    // below; otherwise they would not lie over the grey cells, which are already shifted.
    engine::Array* polygons = QVGenGuiUtils::getPolygonsOutlineFromGroup(PointArray::create(corners), size);
    const Color4F colors[] = {red, blue, green};
    int k = 0;
    for (engine::Ref* object : *polygons) {
        // The array is typed only as Ref, so the cast relies on every element being a PointArray.
        // Each must hold at least one point, since front() is taken from the copied path.
        auto* polygon = static_cast<PointArray*>(object);
        std::vector<Point> path;
        for (const Point& p : polygon->getControlPoints())
            path.push_back(p + offset);
        path.push_back(path.front()); // closed
        PointArray* strip = QVGenGuiUtils::getPolygonStripFromPath(PointArray::create(path), 4);
        // Colours go red, blue, green and then red again, so that several outlines of one group
        // can be told apart.
        drawStripPoly(strip->data(), static_cast<unsigned>(strip->count()), colors[k++ % 3]);
        // The start of each outline, its top-left corner.
        drawSolidCircle(path.front(), 4, 16, ink);
    }
}

void drawOutlines(DrawTarget& canvas)
{
    drawGrid(canvas, 20);
    drawGroup({{0, 0}}, 40, {30, 100});
    drawGroup({{0, 0}, {40, 0}, {80, 0}, {0, 40}, {0, 80}}, 40, {120, 60});
    // Eight cells around a hole: x = 1, y = 1 is skipped, which leaves (40, 40) to (80, 80) empty,
    // a case with an inner border as well as an outer one.
    std::vector<Point> ring;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1)
                ring.emplace_back(40.0f * x, 40.0f * y);
    drawGroup(ring, 40, {290, 60});
    // Two cells meeting at a corner: one outline through the shared corner.
    drawGroup({{0, 40}, {40, 0}}, 40, {450, 80});
}

// The board's square cursor and X mark, drawn the way the board's nodes draw
// them: the frame keeps about three pixels per unit of zoom (2 to 8), the
// centre plus is 1 or 2 wide, the X is inset from its cell.
void drawSquareCursor(Point centre, float scale, bool showCenter, bool centerMode2)
{
    DrawTarget* canvas = engine::currentDrawTarget();
    canvas->pushTransform();
    // Moving comes before scaling, so that `centre` is in canvas units and only the shape grows.
    // With scale 2.5 the corner (16, 16) lands 40 units right of and above the centre.
    canvas->concatTransform(engine::AffineTransform::translation(centre.x, centre.y));
    canvas->concatTransform(engine::AffineTransform::scaling(scale, scale));
    // For the scales of drawCursors: 0.5 gives 1.5, raised to 2; 1 gives 3; 1.5 gives 4.5, rounded
    // to 5; 2.5 gives 7.5, rounded to 8. The upper limit of 8 only takes hold at larger scales.
    float n = std::round(std::max(3 * scale, 2.0f));
    engine::draw::lineWidth(std::min(n, 8.0f));
    engine::draw::drawColor4F(1, 0, 0, 1);
    Point bl(-16, -16), tl(-16, 16), tr(16, 16), br(16, -16);
    engine::draw::drawLine(bl, tl);
    engine::draw::drawLine(tr, br);
    engine::draw::drawLine(bl, br);
    engine::draw::drawLine(tl, tr);
    // centerMode2 matters only together with showCenter: it replaces the plus with a disc. With
    // showCenter off, just the frame is drawn.
    if (showCenter && centerMode2) {
        engine::draw::lineWidth(1);
        drawSolidCircle({0, 0}, 6, 20, {1, 0, 0, 1});
    } else if (showCenter) {
        engine::draw::lineWidth(scale < 0.8f ? 1 : 2);
        engine::draw::drawLine({-6, 0}, {6, 0});
        engine::draw::drawLine({0, -6}, {0, 6});
    }
    // Undoes the move and the scaling together. Without it the next cursor would be placed inside
    // this one's coordinates.
    canvas->popTransform();
}

// `origin` is the lower left corner of a 32 unit cell, not its centre. An inset of 4 runs the
// strokes from (4, 4) to (28, 28) and from (4, 28) to (28, 4).
void drawXNode(Point origin, float scale, float width, float inset)
{
    DrawTarget* canvas = engine::currentDrawTarget();
    canvas->pushTransform();
    canvas->concatTransform(engine::AffineTransform::translation(origin.x, origin.y));
    canvas->concatTransform(engine::AffineTransform::scaling(scale, scale));
    fillRect(0, 0, 32, 32, grey);
    engine::draw::drawColor4F(ink.r, ink.g, ink.b, 1);
    engine::draw::lineWidth(width);
    engine::draw::drawLine({inset, inset}, {32 - inset, 32 - inset});
    engine::draw::drawLine({inset, 32 - inset}, {32 - inset, inset});
    canvas->popTransform();
}

void drawCursors(DrawTarget& canvas)
{
    drawGrid(canvas, 20);
    const float scales[] = {0.5f, 1, 1.5f, 2.5f};
    float x = 40;
    for (float scale : scales) {
        drawSquareCursor({x, 280}, scale, false, false);
        drawSquareCursor({x, 170}, scale, true, false);
        drawSquareCursor({x, 60}, scale, true, true);
        // A cursor is 32 * scale wide and is placed by its centre, so the step grows with the
        // scale: the centres are 40, 90, 160 and 250, and the frames do not touch.
        x += 30 + 40 * scale;
    }
    x = 380;
    for (float scale : scales) {
        drawXNode({x, 220}, scale, 1, 4);
        drawXNode({x, 60}, scale, 5, 3);
        // These cells are placed by their left edge, so the step is the cell's width plus a gap of
        // 10: x = 380, 406, 448 and 506.
        x += 10 + 32 * scale;
    }
}

void drawDigits(DrawTarget& canvas)
{
    fillRect(0, 0, static_cast<float>(canvas.getWidth()), static_cast<float>(canvas.getHeight()), ink);
    engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(0, 10, {20, 30}, engine::String::create("Helvetica"),
                                                                   24, false);
    // Without a strip the picture keeps only its dark background. It is still saved, and
    // runGallery does not count it as a failure.
    if (!strip)
        return;
    // The whole strip, drawn as a sprite of the texture would be, at 1x and 2x.
    engine::Size size = strip->getContentSize();
    engine::drawTextureRect(canvas, *strip, {0, 0, size.width, size.height}, {10, 120, size.width, size.height},
                            false, false, {1, 1, 1, 1});
    engine::drawTextureRect(canvas, *strip, {0, 0, size.width, size.height},
                            {10, 50, size.width * 2, size.height * 2}, false, false, {1, 1, 1, 1});
    // Clues cut out of the strip one cell at a time, tinted, as a board
    // draws them.
    const int clues[] = {3, 1, 4, 1, 5, 9, 2, 6};
    // Two rows of four. For i = 5 the clue is 9: column 1 and row 1 give x = 254, y = 96, and the
    // source rectangle starts at 9 * 20 = 180 in the strip.
    for (int i = 0; i < 8; ++i) {
        float x = 230.0f + 24 * static_cast<float>(i % 4), y = 130.0f - 34 * static_cast<float>(i / 4);
        fillRect(x, y, 22, 32, i % 2 ? grey : paper);
        Color4F tint = i % 2 ? Color4F{0.1f, 0.1f, 0.1f, 1} : Color4F{0.8f, 0.1f, 0.1f, 1};
        engine::drawTextureRect(canvas, *strip, {20.0f * static_cast<float>(clues[i]), 0, 20, 30},
                                {x + 1, y + 1, 20, 30}, false, false, tint);
    }
}

// Diagonal stripes and a circle over its whole content, in its own colour.
class PatternNode : public engine::Node {
public:
    static PatternNode* create(engine::Size size, Color4F color)
    {
        // The node belongs to the autorelease pool that is open at the time, so create needs one
        // to be open.
        auto* node = engine::autoreleased(new PatternNode());
        node->setContentSize(size);
        node->color_ = color;
        return node;
    }
    void draw(engine::NodeRenderer&) override
    {
        engine::Size size = getContentSize();
        std::vector<Point> lines;
        // Starting at minus the height covers the left side too, since each stripe moves right by
        // the full height as it rises. At 360 by 200 the last stripe starts at 352 and ends at x =
        // 552: nothing here clips, which makes the effect of a mask easy to see.
        for (float d = -size.height; d < size.width; d += 12)
            lines.insert(lines.end(), {{d, 0}, {d + size.height, size.height}});
        engine::draw::lineWidth(4);
        drawLines(lines.data(), static_cast<unsigned>(lines.size()), color_);
        drawSolidCircle({size.width / 2, size.height / 2}, size.height / 3, 48, color_);
    }

private:
    Color4F color_;
};

// The same pattern twice: faint and unclipped, then clipped by a masking
// node to a rectangle (outlined), inside a parent scaled by 1.5.
void drawMasked(DrawTarget& canvas)
{
    engine::Node* root = engine::Node::create();
    root->addChild(PatternNode::create({360, 200}, {0.85f, 0.83f, 0.8f, 1}));
    engine::Node* parent = engine::Node::create();
    parent->setScale(1.5f);
    root->addChild(parent);
    QVGenGuiMaskingNode* mask = QVGenGuiMaskingNode::create();
    mask->setClippingRegion(engine::Rect(40, 30, 120, 70));
    // 240 by 134 under the parent's scale of 1.5 covers 360 by 201, about the same area as the
    // faint pattern behind it.
    mask->addChild(PatternNode::create({240, 134}, blue));
    engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(0, 10, {20, 30}, engine::String::create("Helvetica"),
                                                                   24, false);
    // The digits are optional; without a strip the mask still has its pattern to clip. Their
    // position (100, 65) is the middle of the clipping region.
    if (strip) {
        engine::Sprite* digits = engine::Sprite::createWithTexture(strip);
        digits->setColor({200, 30, 30});
        digits->setPosition({100, 65});
        mask->addChild(digits);
    }
    parent->addChild(mask);
    // Draws the tree directly into the canvas, with no director and no frame steps, so a running
    // action would not advance here.
    engine::TargetRenderer::visitInto(canvas, *root);
    // The clipping region in canvas units, worked out by hand: (40, 30) to (160, 100) times 1.5 is
    // (60, 45) to (240, 150). It has to be changed along with the region or the parent's scale.
    Point frame[4] = {{60, 45}, {240, 45}, {240, 150}, {60, 150}};
    engine::draw::drawColor4F(ink.r, ink.g, ink.b, 1);
    engine::draw::lineWidth(1);
    engine::draw::drawPoly(frame, 4, true);
}

// A small board put together the way the board view puts its own together,
// from engine pieces only, and drawn by the director's frame step: cell
// squares stretched from one white texel of the picture "sym32.png", clue
// digits cut from a digit strip made at twice the resolution and scaled by
// one half, grid and border lines from the layer's own draw step (after its
// children below z 0), a tint action stepped by the frames, and a large
// cursor frame at the board's corner clipped to the board by a masking node.
namespace board {

// The board is 160 units on a side before zooming. Both tables below list the top row first, and
// build turns that into coordinates that grow upwards.
constexpr int rows = 5, cols = 5, cell = 32;
// -1 undecided, 0 marked, 1 painted; clues -1 for none.
constexpr int values[rows][cols] = {
    {1, 1, 0, -1, -1}, {1, 0, 0, -1, 1}, {0, 0, 1, 1, 1}, {-1, 0, 1, -1, 0}, {1, 1, 1, 0, -1}};
constexpr int clues[rows][cols] = {
    {3, -1, 2, -1, -1}, {-1, -1, -1, 4, -1}, {1, -1, 5, -1, 3}, {-1, 3, -1, -1, -1}, {2, -1, 4, -1, 1}};
constexpr engine::Color3B painted{43, 58, 85}, unpainted{244, 241, 232};

class BoardLayer : public engine::Layer {
public:
    static BoardLayer* create() { return engine::autoreleased(new BoardLayer()); }
    // Only the lines between cells go in the thin list, hence the loops from 1; the border is
    // drawn thicker afterwards, over their ends.
    void draw(engine::NodeRenderer&) override
    {
        std::vector<Point> lines;
        const float w = cols * cell, h = rows * cell;
        for (int c = 1; c < cols; ++c)
            lines.insert(lines.end(), {{static_cast<float>(cell * c), 0}, {static_cast<float>(cell * c), h}});
        for (int r = 1; r < rows; ++r)
            lines.insert(lines.end(), {{0, static_cast<float>(cell * r)}, {w, static_cast<float>(cell * r)}});
        engine::draw::lineWidth(1);
        drawLines(lines.data(), static_cast<unsigned>(lines.size()), {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
        engine::draw::drawColor4F(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
        engine::draw::lineWidth(4);
        const Point corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
        engine::draw::drawLine(corners[0], corners[1]);
        engine::draw::drawLine(corners[2], corners[3]);
        engine::draw::drawLine(corners[0], corners[3]);
        engine::draw::drawLine(corners[1], corners[2]);
    }
};

// A square frame around its position, held inside the window.
class FrameCursor : public QVGenGuiCursor {
public:
    // `half` is half the side of the frame: 48 gives a square of 96, three cells wide. The node's
    // position is the centre of the frame.
    static FrameCursor* create(float half)
    {
        auto* cursor = engine::autoreleased(new FrameCursor());
        cursor->init();
        cursor->half_ = half;
        return cursor;
    }
    void draw(engine::NodeRenderer&) override
    {
        engine::draw::drawColor4F(1, 0, 0, 1);
        engine::draw::lineWidth(3);
        Point square[4] = {{-half_, -half_}, {-half_, half_}, {half_, half_}, {half_, -half_}};
        engine::draw::drawPoly(square, 4, true);
        drawSolidCircle({0, 0}, 6, 20, {1, 0, 0, 1});
    }

private:
    float half_ = 16;
};

// drawBoard calls this before build, which asks the cache for the same key. A second call returns
// the kept texture instead of adding another.
engine::Texture2D* cellPicture()
{
    // The asset itself is not ours: a white picture stands in for it.
    if (engine::Texture2D* kept = engine::TextureCache::shared().textureForKey("sym32.png"))
        return kept;
    // Four bytes per pixel, all 255, is opaque white, so a sprite cut from it shows exactly the
    // colour it is tinted with.
    engine::Texture2D* white =
        engine::Texture2D::createWithData(std::vector<std::uint8_t>(32 * 32 * 4, 255), 32, 32, true);
    engine::TextureCache::shared().addTexture(white, "sym32.png");
    return white;
}

// `digits` must not be null, and `digitScale` must be the one its strip was made for, because the
// cell rectangles are computed from it.
engine::Layer* build(engine::Texture2D* digits, float digitScale)
{
    BoardLayer* layer = BoardLayer::create();
    layer->init();
    engine::Texture2D* picture = engine::TextureCache::shared().addImage("sym32.png");
    // Squares and digits come from different textures, so each kind has a batch of its own, with
    // room for all 25 cells.
    engine::SpriteBatchNode* squares = engine::SpriteBatchNode::createWithTexture(picture, rows * cols);
    engine::SpriteBatchNode* hints = engine::SpriteBatchNode::createWithTexture(digits, rows * cols);
    layer->addChild(squares, -5);
    layer->addChild(hints, -2, 1);
    // The size of one strip cell, 64 by 70.4 at digitScale 2. It has to agree with the size
    // drawBoard asks for when it makes the strip.
    const float w = cell * digitScale, h = 1.1f * w;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Row 0 is at the top: r = 0 gives y = 128 and r = 4 gives y = 0.
            Point anchor(static_cast<float>(cell * c), static_cast<float>(cell * (rows - r - 1)));
            engine::Sprite* square = engine::Sprite::createWithTexture(picture, engine::Rect(2, 2, 1, 1));
            square->setAnchorPoint({0, 0});
            // The sprite is a single texel, so scaling it by 32 fills exactly one cell.
            square->setScale(cell);
            square->setPosition(anchor);
            int value = values[r][c];
            // The test for a negative value has to come first, since -1 is not zero and would
            // otherwise count as painted.
            engine::Color3B color = value < 0 ? engine::Color3B{255, 255, 255} : value ? painted : unpainted;
            square->setColor(color);
            squares->addChild(square);
            if (r == 3 && c == 3) // tinted over the frames, from white
                square->runAction(engine::TintTo::create(0.5f, 127, 208, 243));
            // The square is already in its batch by now, so a cell without a clue loses only its
            // digit.
            if (clues[r][c] < 0)
                continue;
            // Strip cells are taken to start at whole pixels, hence the rounding up; with w = 64,
            // clue 3 starts at 192.
            engine::Sprite* digit = engine::Sprite::createWithTexture(
                digits, engine::Rect(std::ceil(w) * static_cast<float>(clues[r][c]), 0, w, h));
            digit->setAnchorPoint({0, 0});
            // Raised by 2.56 units. At half scale the digit's rectangle is 35.2 high, slightly
            // taller than its cell, and reaches up to 37.76.
            digit->setPosition(anchor + Point(0, cell * 0.08f));
            digit->setScale(1 / digitScale);
            // Packs the three channels into one number with red highest: painted, 43, 58, 85,
            // becomes 0x2B3A55. The cell's own colour is used, so the digit contrasts with its
            // background.
            std::uint32_t background = (color.r << 16) | (color.g << 8) | color.b;
            std::uint32_t ink = QVGenGuiUtils::getBetterContrastForColor(background, 0x000000, 0xffffff);
            // Each cast keeps the lowest eight bits, so no masking is needed. This local `ink`
            // hides the colour constant of the same name.
            digit->setColor({static_cast<unsigned char>(ink >> 16), static_cast<unsigned char>(ink >> 8),
                             static_cast<unsigned char>(ink)});
            hints->addChild(digit);
        }
    QVGenGuiMaskingNode* mask = QVGenGuiMaskingNode::create();
    mask->setClippingRegion(engine::Rect(0, 0, cols * cell, rows * cell));
    layer->addChild(mask, 1);
    FrameCursor* cursor = FrameCursor::create(48);
    mask->addChild(cursor, 1);
    // The centre is (144, 16), the middle of the bottom right cell. The frame would span 96 to 192
    // across and -32 to 64 up, so the mask cuts its right and lower parts.
    cursor->setPosition(Point(cell * 4.5f, cell * 0.5f));
    return layer;
}

} // namespace board

void drawBoard(DrawTarget& canvas)
{
    // The director is shared by the whole process, so what is set here lasts beyond this function
    // until it is reset below.
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({static_cast<float>(canvas.getWidth()), static_cast<float>(canvas.getHeight())});
    // The design size equals the frame size, so one unit of the scene is one pixel of the canvas.
    director.setDesignResolutionSize(director.getFrameSize(), engine::ResolutionPolicy::NoBorder);
    engine::TargetRenderer renderer(canvas, true);
    director.setRenderer(&renderer);

    // Zoomed in past 1.5: the digits come from the strip made for scale 2.
    const float zoom = 1.6f, digitScale = 2;
    const float w = board::cell * digitScale;
    engine::Texture2D* digits = QVGenGuiUtils::textureForValuesRange(
        0, 10, {w, 1.1f * w}, engine::String::create("Helvetica"), digitScale * 32 * 0.96f, false);
    board::cellPicture();
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* background = engine::LayerColor::create({227, 221, 187, 255});
    background->setBlendFunc({0x0307, 0});
    scene->addChild(background, -1, -1);
    // build makes a batch node from the strip, so without one the scene keeps just its background.
    if (digits) {
        engine::Layer* layer = board::build(digits, digitScale);
        layer->setScale(zoom);
        layer->setPosition({20, 20});
        scene->addChild(layer, 0, 0);
    }
    director.runWithScene(scene);
    // Six steps of 0.1 add up to 0.6 seconds, more than the 0.5 the tint takes. The canvas is
    // saved only after the last of them.
    for (int frame = 0; frame < 6; ++frame)
        director.mainLoop(0.1f);
    // Has to run while `renderer` is still alive: the director was given its address and outlives
    // this function.
    director.reset();
}

void drawHostShapes(DrawTarget& canvas)
{
    drawGrid(canvas, 20);
    const Color4F fill{0.95f, 0.8f, 0.2f, 1}, stroke{0.2f, 0.2f, 0.5f, 1};
    engine::Texture2D* textures[] = {
        QVGenGuiUtils::textureRoundedRect(80, 60, 14, 14, fill, stroke, 4),
        QVGenGuiUtils::textureCircleInRect(70, 70, 32, fill, stroke, 5),
        QVGenGuiUtils::textureCircleGradientInRect(70, 70, 34, {1, 1, 1, 1}, {0.1f, 0.3f, 0.8f, 1}, 0.2f),
        QVGenGuiUtils::textureXInRect(60, 60, 8, {0.8f, 0.1f, 0.1f, 1}, 6),
        QVGenGuiUtils::textureStarInRect(70, 70, {0.9f, 0.6f, 0.1f, 1}),
        QVGenGuiUtils::textureLineInRect({80, 60}, {5, 5}, {75, 55}, 4, {0.1f, 0.5f, 0.2f, 1}),
    };
    float x = 10;
    for (engine::Texture2D* texture : textures) {
        // A missing shape leaves a gap of 90 and a line on standard error; the others are still
        // drawn, and the exit status does not change.
        if (!texture) {
            std::fprintf(stderr, "dapplo gallery: a host shape gave no texture\n");
            x += 90;
            continue;
        }
        engine::Size size = texture->getContentSize();
        // Host bitmaps are rows from the top, like any picture: upright.
        engine::drawTextureRect(canvas, *texture, {0, 0, size.width, size.height}, {x, 20, size.width, size.height},
                                false, false, {1, 1, 1, 1});
        // Each shape is followed by a gap of 14, so one that is 80 wide moves x from 10 to 104.
        x += size.width + 14;
    }
}

// The option parser fills these fields in place before runGallery reads them. `options.save` stays
// empty, as this command does not declare --save.
struct GalleryRequest {
    HostOptions options;
    std::string directory;
    RendererKind renderer = RendererKind::Canvas;
};

int runGallery(const GalleryRequest& request)
{
    // An empty name means the current directory. It is replaced first because back() below needs
    // at least one character.
    std::string directory = request.directory.empty() ? std::string(".") : request.directory;
    if (directory.back() != '/')
        directory += '/';
    // Created before any drawing and declared before `gl`, so the GL context is torn down while
    // the host still stands.
    DesktopHost host(request.options);
    if (!engine::FileUtils::shared().createDirectories(directory))
        return commandFailed("gallery", "cannot create " + directory);
    // With GL, every picture is drawn into the pbuffer of a headless
    // context, resized to the picture.
    std::unique_ptr<engine::gl::HeadlessGLRendering> gl;
    if (request.renderer == RendererKind::GL) {
        // The 16 by 16 size is only a start, as each picture resizes the surface. A failed context
        // ends the command before any picture is written.
        gl = std::make_unique<engine::gl::HeadlessGLRendering>(16, 16);
        if (!*gl)
            return commandFailed("gallery", "no GL ES 2 context: " + gl->getError());
    }

    // A new drawing needs a row here, and the help text in defineGallery names the kinds too.
    const Picture pictures[] = {
        {"primitives.png", 400, 300, drawPrimitives},
        {"strips.png", 400, 300, drawStrips},
        {"outlines.png", 560, 260, drawOutlines},
        {"cursors.png", 640, 340, drawCursors},
        {"digits.png", 420, 180, drawDigits},
        {"masked.png", 360, 200, drawMasked},
        {"host-shapes.png", 560, 110, drawHostShapes},
        {"board.png", 296, 296, drawBoard},
    };
    int failures = 0;
    for (const Picture& picture : pictures) {
        // Lets go of each picture's autoreleased nodes before the next one starts. It is declared
        // before `target` and so drains after the target is gone.
        engine::AutoreleasePool pool;
        std::unique_ptr<DrawTarget> target;
        // When resizing fails, neither branch runs and `target` stays null. The second test keeps
        // such a picture from being drawn on a canvas although GL was asked for.
        if (gl && gl->resize(picture.width, picture.height))
            target = std::make_unique<engine::gl::GLDrawTarget>(picture.width, picture.height);
        else if (!gl)
            target = engine::CanvasDrawTarget::withCanvasOfItsOwn(picture.width, picture.height);
        std::string path = directory + picture.file;
        if (!target) {
            commandFailed("gallery", "no GL pbuffer for " + path);
            ++failures;
            continue;
        }
        target->clear(paper);
        {
            // The inner block ends the target's time as the current one before it is saved.
            engine::ScopedDrawTarget current(*target);
            picture.draw(*target);
        }
        if (engine::saveTargetToPngFile(*target, path)) {
            // Only the paths of written pictures go to standard output; errors go to standard
            // error, so the output can be used as a list of files.
            std::printf("%s\n", path.c_str());
        } else {
            commandFailed("gallery", "cannot write " + path);
            ++failures;
        }
    }
    // Without GL neither function is called. Only whether the sum is above zero matters, so an
    // error counted by both does no harm, and GL errors add one failure however many there were.
    if (gl && engine::gl::checkErrors("the gallery") + engine::gl::getErrorCount() > 0) {
        commandFailed("gallery", "GL reported errors (see the log)");
        ++failures;
    }
    return failures == 0 ? exitDone : exitFailed;
}

CommandAction defineGallery(CLI::App& command)
{
    // The parser writes into these fields after this function has returned, so the request lives
    // on the heap and the returned action shares its ownership.
    auto request = std::make_shared<GalleryRequest>();
    request->options.addTo(command, false);
    addRendererOption(command, request->renderer);
    // A missing OUTDIR is rejected by the parser, so the action does not run without one.
    command.add_option("OUTDIR", request->directory, "Where the pictures go (made when missing)")->required();
    command.footer(std::string("One PNG per kind of drawing: primitives, strips, outlines, cursors,\n"
                               "digits, masking, host shapes and a board; each path is printed.\n"
                               "With --renderer gl they are drawn by GL ES 2 in a headless EGL context.\n\n") +
                   exitStatusHelp);
    return [request] { return runGallery(*request); };
}

} // namespace

DAPPLO_COMMAND(gallery, "One PNG per kind of drawing, for a person to look at", defineGallery);
