#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/DrawState.h"
#include "engine/scene/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class Texture2D;

// The software rasteriser: an RGBA framebuffer with the GL-like state that
// the engine's drawing needs (a transform stack, a scissor rectangle, blend
// factors) and the few kinds of geometry it draws: triangles, fans, strips,
// wide lines, square points and textured quads.
//
// Coordinates are window coordinates: origin at the bottom-left pixel
// corner, y upwards, one point per pixel (the content scale factor is 1).
// Geometry is transformed by the current transform first. A pixel is
// covered when its centre is inside a triangle; edges shared by two
// triangles of a strip or fan are covered once (top-left rule), so a
// translucent strip has no seams. There is no anti-aliasing.
class Canvas {
public:
    // Larger sizes are clamped: a wild size must not allocate without bound.
    static constexpr int maxSide = 8192;

    Canvas(int width, int height);
    ~Canvas();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Fills every pixel (inside the scissor rectangle when it is on) with the
    // colour, without blending.
    void clear(Color4F color);

    // The pixel at (x, y), y counted from the bottom row; transparent black
    // outside the canvas.
    Color4B pixelAt(int x, int y) const;
    // Rows from the bottom up, 4 bytes per pixel.
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Rows from the top down, the way pictures are stored.
    std::vector<std::uint8_t> copyPixelsTopDown() const;
    // Autoreleased image of the canvas (rows from the top).
    Image* newImage(bool premultipliedAlpha = false) const;
    bool saveToPngFile(const std::string& path) const;

    // Transform stack (the bottom entry is the identity), scissor rectangle
    // in pixels (x, y from the bottom-left) and blend factors, kept in the
    // same state the GL target keeps.
    void pushTransform() { state_.pushTransform(); }
    void popTransform() { state_.popTransform(); }
    void setTransform(const AffineTransform& transform) { state_.setTransform(transform); }
    // Applies `transform` before the current one (in the current space).
    void concatTransform(const AffineTransform& transform) { state_.concatTransform(transform); }
    const AffineTransform& getTransform() const { return state_.getTransform(); }
    std::size_t getTransformDepth() const { return state_.getTransformDepth(); }

    void setScissorEnabled(bool enabled) { state_.setScissorEnabled(enabled); }
    bool isScissorEnabled() const { return state_.isScissorEnabled(); }
    void setScissorRect(int x, int y, int width, int height) { state_.setScissorRect(x, y, width, height); }
    Rect getScissorRect() const { return state_.getScissorRect(); }

    void setBlendFunc(BlendFunc func) { state_.setBlendFunc(func); }
    BlendFunc getBlendFunc() const { return state_.getBlendFunc(); }

    // One colour for all of the geometry; components 0..1, blended by the
    // current blend factors as given (straight, not premultiplied).
    void fillTriangles(const Point* points, int count, Color4F color);
    void fillTriangleFan(const Point* points, int count, Color4F color);
    void fillTriangleStrip(const Point* points, int count, Color4F color);
    // Separate segments from pairs of points (an odd last point is unused),
    // `width` pixels wide whatever the transform, as GL line widths are.
    void drawLines(const Point* points, int count, float width, Color4F color);
    // Consecutive segments; with `closed` the last point joins the first.
    void drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color);
    // Squares of `size` pixels around each point.
    void drawPoints(const Point* points, int count, float size, Color4F color);

    // A quad with texture coordinates (u to the right, v downwards, 0..1 over
    // the texture) at its corners: bottom-left, bottom-right, top-left,
    // top-right. Each texel is multiplied by `color` and then blended.
    struct TexturedVertex {
        Point position;
        float u = 0, v = 0;
    };
    void drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color);

    // Draw calls so far (each fill, line batch, point batch or quad).
    int getDrawCallCount() const { return drawCalls_; }

    // How a retained frame is drawn on several threads: the rectangles
    // drawn again are cut into bands of rows, each drawn by whichever
    // thread is free, every pixel by the same calls in the same order as
    // on one thread, so the bytes are the same for any number. Drawing
    // outside retained frames is done on the calling thread.
    struct DrawingBands {
        // 1..DrawingThreads::most, the calling one included.
        int threads = 1;
        // Rectangles of fewer pixels in all are drawn on the calling
        // thread, and a rectangle of fewer is one band: waking threads for
        // them would cost more than they save.
        int leastPixels = 1 << 15;
        // The fewest rows of a band: each replays every call that meets it.
        int leastRows = 16;
        // Bands at most: so many for each thread, so that a thread held up,
        // or a band of more detail, leaves the others the rest.
        int bandsForEachThread = 4;
    };
    // Threads: DrawingThreads::defaultCount() to begin with. Values out of
    // range are clamped.
    void setDrawingBands(DrawingBands bands);
    const DrawingBands& getDrawingBands() const { return bands_; }

    // Retained frames, for a window that shows the canvas frame after
    // frame. Between beginRetainedFrame and endRetainedFrame the drawing is
    // recorded, not done (the pixels are read as the previous frame left
    // them). endRetainedFrame compares the frame's draw calls with the
    // previous retained frame's and draws them again only inside the
    // rectangle where the two differ: every pixel outside it is covered by
    // the same draw calls with the same geometry, colours, blend, scissor
    // and texels as last time, so it holds what drawing all of it would
    // give. The first retained frame, and the first after
    // forgetRetainedFrame, draws everything.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0; // pixels, y from the bottom
        bool empty() const { return width <= 0 || height <= 0; }
    };
    void beginRetainedFrame();
    // The rectangle drawn again; empty when the picture is unchanged.
    PixelRect endRetainedFrame();
    void forgetRetainedFrame();

private:
    struct PixelBounds {
        int minX, minY, maxX, maxY; // inclusive; empty when min > max
    };
    PixelBounds clipBounds() const;
    // What a blend makes of each byte of a channel for one source colour,
    // where each channel's result depends on that channel alone.
    struct ChannelTable {
        bool made = false;
        BlendFunc blend;
        float source[4] = {};
        std::uint8_t of[4][256] = {};
    };
    // What drawing in device space reads besides the geometry: the pixels
    // it may change (the scissor within the canvas, or a band of them), the
    // blend, and the channel table kept for the next call (each thread that
    // draws has its own).
    struct Pass {
        PixelBounds clip;
        BlendFunc blend;
        ChannelTable* table;
    };
    // The scissor's, the blend's and this thread's: for drawing at once.
    Pass directPass();
    // The edge functions of a triangle along one pixel row (rasterise).
    struct RowEdges {
        double area = 0;
        double row[3] = {};  // each edge's product that is the same along the row
        double rise[3] = {}; // each edge's height
        float fromX[3] = {};
        double at(int x, int i) const
        {
            const double centreX = x + 0.5f;
            return row[i] - rise[i] * (centreX - fromX[i]);
        }
        void at(int x, double (&w)[3]) const
        {
            for (int i = 0; i < 3; ++i)
                w[i] = at(x, i);
        }
    };
    template <class Shade>
    void rasterise(PixelBounds clip, Point a, Point b, Point c, const Shade& shade);
    void fillDeviceTriangle(const Pass& pass, Point a, Point b, Point c, Color4F color);
    // The source colour already clamped to 0..1.
    void fillDeviceTriangle(const Pass& pass, Point a, Point b, Point c, const float (&source)[4]);
    template <class Blender>
    static const ChannelTable& channelTable(const Pass& pass, const Blender& blender, const float (&source)[4]);
    struct WeightBounds {
        double largest = 0; // on the size of a weight
        double error = 0;   // on its distance from the exact weight
    };
    static WeightBounds weightBounds(PixelBounds clip, Point a, Point b, Point c);
    void drawDeviceTexturedQuad(const Pass& pass, const Texture2D& texture, const TexturedVertex (&corners)[4],
                                Color4F color);
    void clearBounds(PixelBounds bounds, Color4F color);
    std::uint8_t* pixelBytes(int x, int y);

    // Recording (CanvasRecording.cpp): one draw call of a retained frame.
    // Its geometry is in device space (transformed, lines and points made
    // triangles), in the frame's shared vertex list.
    struct RecordedCall {
        enum class Kind : std::uint8_t { Clear, Triangles, TexturedQuad } kind = Kind::Clear;
        Color4F color;
        BlendFunc blend;
        PixelBounds clip{};   // the scissor and the canvas
        PixelBounds bounds{}; // the pixels it may touch, clipped
        const Texture2D* texture = nullptr;
        std::uint64_t textureRevision = 0;
        std::size_t first = 0; // into the vertex list
        std::size_t count = 0;
        std::uint64_t hash = 0; // of all of the above but the bounds, to tell calls apart fast
    };
    struct RecordedFrame {
        std::vector<RecordedCall> calls;
        std::vector<TexturedVertex> vertices; // u and v unused for triangles
        // The textures drawn, held until the frame is replaced, so that no
        // other texture takes the address of one while it is compared.
        std::vector<RefPtr<Texture2D>> textures;
        void clear();
    };
    bool isRecording() const { return recording_; }
    // A solid draw call: begin, its device triangles, end.
    void beginSolidCall(Color4F color);
    void solidTriangle(Point a, Point b, Point c, Color4F color);
    void endSolidCall();
    void recordTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color);
    void recordClear(Color4F color);
    // The pixels of `clip` whose centres lie within the triangle's box.
    static PixelBounds triangleBounds(PixelBounds clip, Point a, Point b, Point c);
    // The pixels of the rectangles (disjoint), each drawn as the frame's
    // calls draw it, in bands of rows on the drawing threads.
    void drawAgain(const std::vector<PixelRect>& rects);
    // The call's pixels within `dirty`.
    void replay(const RecordedCall& call, const RecordedFrame& frame, PixelBounds dirty, ChannelTable& table);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    DrawState state_;
    int drawCalls_ = 0;
    bool recording_ = false;
    bool hasRetainedFrame_ = false;
    RecordedFrame frame_;
    RecordedFrame previousFrame_;
    DrawingBands bands_;
    // One for each thread that draws (the first for this one), made when
    // first needed.
    std::vector<std::unique_ptr<ChannelTable>> channelTables_;
};

} // namespace engine
