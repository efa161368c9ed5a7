// Retained frames of the canvas (see Canvas.h): the draw calls of a frame
// are recorded in device space, compared with the previous frame's, and
// drawn again only inside the rectangle where the two frames differ.

#include "engine/render/Canvas.h"

#include "engine/render/DrawingThreads.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool sameBits(const void* a, const void* b, std::size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

// Eight bytes at a time, each word mixed in by a multiply and a shift (the
// hash only tells calls apart fast; equal calls are compared in full).
std::uint64_t hashBytes(std::uint64_t hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        mix(word);
    }
    std::uint64_t rest = 0;
    if (i < bytes) // an empty list may have no address
        std::memcpy(&rest, p + i, bytes - i);
    mix(rest ^ (static_cast<std::uint64_t>(bytes) << 56));
    return hash;
}

} // namespace

// Here, where the textures the recorded frames hold are complete.
Canvas::~Canvas() = default;

void Canvas::RecordedFrame::clear()
{
    calls.clear();
    vertices.clear();
    textures.clear();
}

void Canvas::beginRetainedFrame()
{
    frame_.clear();
    recording_ = true;
}

void Canvas::forgetRetainedFrame()
{
    hasRetainedFrame_ = false;
    previousFrame_.clear();
}

namespace {

template <class Call, class Vertex>
std::uint64_t hashCall(const Call& call, const Vertex* vertices)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const int kind = static_cast<int>(call.kind);
    hash = hashBytes(hash, &kind, sizeof kind);
    hash = hashBytes(hash, &call.color, sizeof call.color);
    hash = hashBytes(hash, &call.blend.src, sizeof call.blend.src);
    hash = hashBytes(hash, &call.blend.dst, sizeof call.blend.dst);
    hash = hashBytes(hash, &call.clip, sizeof call.clip);
    hash = hashBytes(hash, &call.textureRevision, sizeof call.textureRevision);
    return hashBytes(hash, vertices, call.count * sizeof(Vertex));
}

} // namespace

void Canvas::recordClear(Color4F color)
{
    RecordedCall call;
    call.kind = RecordedCall::Kind::Clear;
    call.color = color;
    call.clip = clipBounds();
    call.bounds = call.clip;
    call.hash = hashCall(call, frame_.vertices.data());
    frame_.calls.push_back(call);
}

void Canvas::beginSolidCall(Color4F color)
{
    if (!recording_)
        return;
    RecordedCall call;
    call.kind = RecordedCall::Kind::Triangles;
    call.color = color;
    call.blend = state_.getBlendFunc();
    call.clip = clipBounds();
    call.bounds = {call.clip.maxX + 1, call.clip.maxY + 1, call.clip.minX - 1, call.clip.minY - 1}; // empty
    call.first = frame_.vertices.size();
    frame_.calls.push_back(call);
}

void Canvas::solidTriangle(Point a, Point b, Point c, Color4F color)
{
    if (!recording_) {
        fillDeviceTriangle(directPass(), a, b, c, color);
        return;
    }
    RecordedCall& call = frame_.calls.back();
    for (Point p : {a, b, c})
        frame_.vertices.push_back({p, 0, 0});
    call.count += 3;
    PixelBounds box = triangleBounds(call.clip, a, b, c);
    if (box.minX <= box.maxX && box.minY <= box.maxY) {
        call.bounds.minX = std::min(call.bounds.minX, box.minX);
        call.bounds.minY = std::min(call.bounds.minY, box.minY);
        call.bounds.maxX = std::max(call.bounds.maxX, box.maxX);
        call.bounds.maxY = std::max(call.bounds.maxY, box.maxY);
    }
}

void Canvas::endSolidCall()
{
    if (!recording_)
        return;
    RecordedCall& call = frame_.calls.back();
    // A call without a triangle draws nothing.
    if (call.count == 0)
        frame_.calls.pop_back();
    else
        call.hash = hashCall(call, &frame_.vertices[call.first]);
}

void Canvas::recordTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color)
{
    RecordedCall call;
    call.kind = RecordedCall::Kind::TexturedQuad;
    call.color = color;
    call.blend = state_.getBlendFunc();
    call.clip = clipBounds();
    PixelBounds first = triangleBounds(call.clip, corners[0].position, corners[1].position, corners[2].position);
    PixelBounds second = triangleBounds(call.clip, corners[1].position, corners[3].position, corners[2].position);
    call.bounds = {std::min(first.minX, second.minX), std::min(first.minY, second.minY),
                   std::max(first.maxX, second.maxX), std::max(first.maxY, second.maxY)};
    call.texture = &texture;
    call.textureRevision = texture.getRevision();
    call.first = frame_.vertices.size();
    call.count = 4;
    frame_.vertices.insert(frame_.vertices.end(), std::begin(corners), std::end(corners));
    call.hash = hashCall(call, corners);
    // Textures are shared objects; holding one changes nothing of it.
    frame_.textures.emplace_back(const_cast<Texture2D*>(&texture));
    frame_.calls.push_back(call);
}

namespace {

// Disjoint rectangles of pixels to draw again: one that meets another is
// merged with it, so that no pixel is drawn twice. Past a few, the nearest
// are merged anyway: each rectangle replays the whole frame's calls.
class DirtyRegion {
public:
    static constexpr std::size_t most = 12;

    void add(Canvas::PixelRect rect)
    {
        if (rect.empty())
            return;
        for (;;) {
            auto meets = std::find_if(rects_.begin(), rects_.end(), [&](const Canvas::PixelRect& other) {
                return rect.x < other.x + other.width && other.x < rect.x + rect.width &&
                       rect.y < other.y + other.height && other.y < rect.y + rect.height;
            });
            if (meets == rects_.end())
                break;
            rect = unite(rect, *meets);
            rects_.erase(meets);
        }
        if (rects_.size() < most) {
            rects_.push_back(rect);
            return;
        }
        // Full: merged with the rectangle whose union with it is smallest.
        auto nearest = std::min_element(rects_.begin(), rects_.end(), [&](const auto& a, const auto& b) {
            return area(unite(rect, a)) < area(unite(rect, b));
        });
        Canvas::PixelRect merged = unite(rect, *nearest);
        rects_.erase(nearest);
        add(merged);
    }

    const std::vector<Canvas::PixelRect>& rects() const { return rects_; }
    bool coversAll(int width, int height) const
    {
        return rects_.size() == 1 && rects_[0].x <= 0 && rects_[0].y <= 0 && rects_[0].x + rects_[0].width >= width &&
               rects_[0].y + rects_[0].height >= height;
    }

    // The rectangle around all of them (empty when there are none).
    Canvas::PixelRect bounds() const
    {
        if (rects_.empty())
            return {};
        Canvas::PixelRect all = rects_.front();
        for (const Canvas::PixelRect& rect : rects_)
            all = unite(all, rect);
        return all;
    }

private:
    static Canvas::PixelRect unite(Canvas::PixelRect a, Canvas::PixelRect b)
    {
        int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
    }
    static double area(Canvas::PixelRect rect) { return static_cast<double>(rect.width) * rect.height; }

    std::vector<Canvas::PixelRect> rects_;
};

// How many bands of rows a rectangle drawn again is cut into.
int bandCount(const Canvas::PixelRect& rect, const Canvas::DrawingBands& bands)
{
    if (static_cast<double>(rect.width) * rect.height < bands.leastPixels)
        return 1;
    return std::clamp(rect.height / bands.leastRows, 1, bands.threads * bands.bandsForEachThread);
}

} // namespace

Canvas::PixelRect Canvas::endRetainedFrame()
{
    recording_ = false;
    const std::vector<RecordedCall>& now = frame_.calls;
    const std::vector<RecordedCall>& before = previousFrame_.calls;
    auto same = [&](std::size_t i, std::size_t j) {
        const RecordedCall& a = now[i];
        const RecordedCall& b = before[j];
        return a.hash == b.hash && a.kind == b.kind && sameBits(&a.color, &b.color, sizeof a.color) && a.blend.src == b.blend.src &&
               a.blend.dst == b.blend.dst && sameBits(&a.clip, &b.clip, sizeof a.clip) && a.texture == b.texture &&
               a.textureRevision == b.textureRevision && a.count == b.count &&
               sameBits(&frame_.vertices[a.first], &previousFrame_.vertices[b.first],
                        a.count * sizeof(TexturedVertex));
    };
    auto rectOf = [&](const PixelBounds& bounds) {
        PixelBounds clipped{std::max(bounds.minX, 0), std::max(bounds.minY, 0), std::min(bounds.maxX, width_ - 1),
                            std::min(bounds.maxY, height_ - 1)};
        return PixelRect{clipped.minX, clipped.minY, clipped.maxX - clipped.minX + 1, clipped.maxY - clipped.minY + 1};
    };
    // The calls of the two frames are paired in order where they are alike
    // (calls that came or went between are passed over, within a short
    // look-ahead); every call left unpaired, in either frame, is drawn again
    // with the pixels it touches. A pixel outside all of those is covered
    // by paired calls only, in the same order, so it stays as it is.
    DirtyRegion dirty;
    if (!hasRetainedFrame_) {
        dirty.add({0, 0, width_, height_});
    } else {
        constexpr std::size_t lookAhead = 64;
        std::size_t i = 0, j = 0;
        while (i < now.size() || j < before.size()) {
            if (dirty.coversAll(width_, height_))
                break;
            if (i < now.size() && j < before.size() && same(i, j)) {
                ++i;
                ++j;
                continue;
            }
            // The nearest way to pair again: calls that came in this frame,
            // or calls that went since the last.
            std::size_t came = 0, went = 0;
            bool found = false;
            for (std::size_t step = 1; step <= lookAhead && !found; ++step) {
                if (i + step < now.size() && j < before.size() && same(i + step, j)) {
                    came = step;
                    found = true;
                } else if (j + step < before.size() && i < now.size() && same(i, j + step)) {
                    went = step;
                    found = true;
                }
            }
            if (!found) {
                // Unpaired on both sides: drawn again from both frames.
                came = i < now.size() ? 1 : 0;
                went = j < before.size() ? 1 : 0;
            }
            for (std::size_t k = 0; k < came; ++k, ++i)
                dirty.add(rectOf(now[i].bounds));
            for (std::size_t k = 0; k < went; ++k, ++j)
                dirty.add(rectOf(before[j].bounds));
        }
    }
    drawAgain(dirty.rects());
    std::swap(frame_, previousFrame_);
    frame_.clear();
    hasRetainedFrame_ = true;
    return dirty.bounds();
}

void Canvas::drawAgain(const std::vector<PixelRect>& rects)
{
    if (rects.empty())
        return;
    // The rectangles are disjoint, and so are the bands of rows they are cut
    // into: each band is drawn on its own, by whichever thread is free. A
    // few small rectangles (a tap's) are not worth waking threads for.
    double pixels = 0;
    for (const PixelRect& rect : rects)
        pixels += static_cast<double>(rect.width) * rect.height;
    const bool threaded = bands_.threads > 1 && pixels >= bands_.leastPixels;
    std::vector<PixelBounds> bands;
    for (const PixelRect& rect : rects) {
        const PixelBounds all{rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
        const int count = threaded ? bandCount(rect, bands_) : 1;
        for (int i = 0; i < count; ++i) {
            PixelBounds band = all;
            band.minY = rect.y + static_cast<int>(static_cast<long long>(rect.height) * i / count);
            band.maxY = rect.y + static_cast<int>(static_cast<long long>(rect.height) * (i + 1) / count) - 1;
            bands.push_back(band);
        }
    }
    const int threads = threaded && bands.size() > 1 ? bands_.threads : 1;
    // What the drawing would make when first asked for is made here, before
    // threads share it: the textures' tile marks.
    if (threads > 1)
        for (const RecordedCall& call : frame_.calls)
            if (call.texture)
                call.texture->makeTileMarks();
    while (static_cast<int>(channelTables_.size()) < threads)
        channelTables_.push_back(std::make_unique<ChannelTable>());
    DrawingThreads::shared().run(static_cast<int>(bands.size()), threads, [&](int band, int worker) {
        for (const RecordedCall& call : frame_.calls)
            replay(call, frame_, bands[static_cast<std::size_t>(band)], *channelTables_[static_cast<std::size_t>(worker)]);
    });
}

void Canvas::replay(const RecordedCall& call, const RecordedFrame& frame, PixelBounds dirty, ChannelTable& table)
{
    PixelBounds clip{std::max(call.clip.minX, dirty.minX), std::max(call.clip.minY, dirty.minY),
                     std::min(call.clip.maxX, dirty.maxX), std::min(call.clip.maxY, dirty.maxY)};
    if (clip.minX > clip.maxX || clip.minY > clip.maxY || call.bounds.minX > clip.maxX ||
        call.bounds.maxX < clip.minX || call.bounds.minY > clip.maxY || call.bounds.maxY < clip.minY)
        return;
    // Drawn as at the time of the call, but only inside the rectangle.
    const Pass pass{clip, call.blend, &table};
    const TexturedVertex* vertices = frame.vertices.data() + call.first;
    switch (call.kind) {
    case RecordedCall::Kind::Clear: clearBounds(clip, call.color); break;
    case RecordedCall::Kind::Triangles:
        for (std::size_t i = 0; i + 2 < call.count; i += 3)
            fillDeviceTriangle(pass, vertices[i].position, vertices[i + 1].position, vertices[i + 2].position,
                               call.color);
        break;
    case RecordedCall::Kind::TexturedQuad: {
        const TexturedVertex (&corners)[4] = *reinterpret_cast<const TexturedVertex(*)[4]>(vertices);
        drawDeviceTexturedQuad(pass, *call.texture, corners, call.color);
        break;
    }
    }
}

} // namespace engine
