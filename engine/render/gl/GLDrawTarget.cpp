#include "engine/render/gl/GLDrawTarget.h"

#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLDevice.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace engine::gl {

namespace {

// GL refuses factors it does not know; the canvas draws them as GL_ONE, so
// that drawing stays visible, and so does this.
GLenum blendFactor(unsigned name)
{
    switch (name) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
        return name;
    default:
        return GL_ONE;
    }
}

bool finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A batch this long is drawn before it grows further: a bound on the
// memory of one draw call, far above what a board frame needs.
constexpr std::size_t maxBatchVertices = 6 * 65536;

} // namespace

GLDrawTarget::GLDrawTarget(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), transforms_(1)
{
    addDrawTarget(this);
}

GLDrawTarget::~GLDrawTarget()
{
    removeDrawTarget(this);
}

void GLDrawTarget::flushIfUsing(unsigned name)
{
    if (!vertices_.empty() && batch_.texture == name)
        flush();
}

void GLDrawTarget::setSize(int width, int height)
{
    flush();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

void GLDrawTarget::pushTransform()
{
    transforms_.push_back(transforms_.back());
}

void GLDrawTarget::popTransform()
{
    assert(transforms_.size() > 1 && "popTransform without a matching pushTransform");
    if (transforms_.size() > 1)
        transforms_.pop_back();
}

void GLDrawTarget::setScissorRect(int x, int y, int width, int height)
{
    scissorX_ = x;
    scissorY_ = y;
    scissorWidth_ = std::max(0, width);
    scissorHeight_ = std::max(0, height);
}

Rect GLDrawTarget::getScissorRect() const
{
    return Rect(static_cast<float>(scissorX_), static_cast<float>(scissorY_), static_cast<float>(scissorWidth_),
                static_cast<float>(scissorHeight_));
}

bool GLDrawTarget::sameStateAsBatch(unsigned texture) const
{
    if (batch_.blend != blend_ || batch_.scissorEnabled != scissorEnabled_)
        return false;
    if (scissorEnabled_ && (batch_.scissorX != scissorX_ || batch_.scissorY != scissorY_ ||
                            batch_.scissorWidth != scissorWidth_ || batch_.scissorHeight != scissorHeight_))
        return false;
    return texture == 0 || batch_.texture == 0 || batch_.texture == texture;
}

void GLDrawTarget::prepare(unsigned texture)
{
    if (!vertices_.empty() && (!sameStateAsBatch(texture) || vertices_.size() >= maxBatchVertices))
        flush();
    if (vertices_.empty()) {
        batch_.texture = 0;
        batch_.blend = blend_;
        batch_.scissorEnabled = scissorEnabled_;
        batch_.scissorX = scissorX_;
        batch_.scissorY = scissorY_;
        batch_.scissorWidth = scissorWidth_;
        batch_.scissorHeight = scissorHeight_;
    }
    if (texture != 0)
        batch_.texture = texture;
}

void GLDrawTarget::addSolidTriangle(Point a, Point b, Point c, Color4F color)
{
    // NaN or infinite corners: the canvas drops such a triangle, and GL
    // would draw something undefined.
    if (!finite(a) || !finite(b) || !finite(c))
        return;
    for (Point p : {a, b, c})
        vertices_.push_back({p.x, p.y, 0, 0, color.r, color.g, color.b, color.a, 0});
}

void GLDrawTarget::addDeviceQuad(const Point (&quad)[4], Color4F color)
{
    addSolidTriangle(quad[0], quad[1], quad[2], color);
    addSolidTriangle(quad[1], quad[3], quad[2], color);
}

void GLDrawTarget::fillTriangles(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    for (int i = 0; i + 2 < count; i += 3)
        addSolidTriangle(t.apply(points[i]), t.apply(points[i + 1]), t.apply(points[i + 2]), color);
}

void GLDrawTarget::fillTriangleFan(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    Point centre = t.apply(points[0]);
    Point previous = t.apply(points[1]);
    for (int i = 2; i < count; ++i) {
        Point next = t.apply(points[i]);
        addSolidTriangle(centre, previous, next, color);
        previous = next;
    }
}

void GLDrawTarget::fillTriangleStrip(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    Point a = t.apply(points[0]), b = t.apply(points[1]);
    for (int i = 2; i < count; ++i) {
        Point c = t.apply(points[i]);
        addSolidTriangle(a, b, c, color);
        a = b;
        b = c;
    }
}

void GLDrawTarget::drawLines(const Point* points, int count, float width, Color4F color)
{
    if (!points || count < 2)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    float half = std::max(1.0f, width) / 2;
    for (int i = 0; i + 1 < count; i += 2) {
        Point a = t.apply(points[i]), b = t.apply(points[i + 1]);
        Point direction = b - a;
        float length = direction.length();
        if (!(length > 0))
            continue;
        Point normal = Point(-direction.y, direction.x) * (half / length);
        const Point quad[4] = {a + normal, a - normal, b + normal, b - normal};
        addDeviceQuad(quad, color);
    }
}

void GLDrawTarget::drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color)
{
    if (!points || count < 2)
        return;
    std::vector<Point> pairs;
    pairs.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i + 1 < count; ++i) {
        pairs.push_back(points[i]);
        pairs.push_back(points[i + 1]);
    }
    if (closed) {
        pairs.push_back(points[count - 1]);
        pairs.push_back(points[0]);
    }
    drawLines(pairs.data(), static_cast<int>(pairs.size()), width, color);
}

void GLDrawTarget::drawPoints(const Point* points, int count, float size, Color4F color)
{
    if (!points || count < 1)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    float half = std::max(1.0f, size) / 2;
    for (int i = 0; i < count; ++i) {
        Point p = t.apply(points[i]);
        const Point quad[4] = {{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x - half, p.y + half},
                               {p.x + half, p.y + half}};
        addDeviceQuad(quad, color);
    }
}

void GLDrawTarget::drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color)
{
    unsigned name = textureNameFor(texture);
    if (name == 0)
        return; // lost with the context and not rebuilt: nothing to show
    prepare(name);
    const AffineTransform& t = getTransform();
    Point p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = t.apply(corners[i].position);
        if (!finite(p[i]))
            return;
    }
    for (int i : {0, 1, 2, 1, 3, 2})
        vertices_.push_back({p[i].x, p[i].y, corners[i].u, corners[i].v, color.r, color.g, color.b, color.a, 1});
}

void GLDrawTarget::applyState(const BatchState& state)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName());
    glViewport(0, 0, width_, height_);
    glEnable(GL_BLEND);
    glBlendFunc(blendFactor(state.blend.src), blendFactor(state.blend.dst));
    if (state.scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GLDrawTarget::flush()
{
    if (vertices_.empty() || !isGLRendering()) {
        vertices_.clear();
        return;
    }
    GLProgram* program = ShaderCache::shared().programForKey(kShaderPositionTextureColor);
    if (!program || !program->link()) {
        vertices_.clear();
        return;
    }
    applyState(batch_);
    program->use();
    // Window pixels to clip space: x from 0..width to -1..1, y likewise,
    // everything moved by a fraction of a pixel to the left and up. A pixel
    // whose centre lies exactly on an edge goes to one of the two triangles
    // by a tie rule: the canvas's takes left and top edges, GPUs differ (Mesa
    // takes bottom edges). Lines of whole widths on whole coordinates have
    // all their edges on pixel centres, so the rule decides which row a grid
    // line covers; moved by 1/128 pixel, no edge lies on a centre and the
    // row is the canvas's, on any GPU (whose sub-pixel grid is at least that
    // fine).
    constexpr float tieShift = 1.0f / 128;
    float sx = width_ > 0 ? 2.0f / static_cast<float>(width_) : 0;
    float sy = height_ > 0 ? 2.0f / static_cast<float>(height_) : 0;
    const GLfloat projection[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1 - tieShift * sx, -1 + tieShift * sy, 0, 1};
    glUniformMatrix4fv(program->getGLUniformLocation(program->getUniformLocation("CC_MVPMatrix")), 1, GL_FALSE,
                       projection);
    glUniform1i(program->getGLUniformLocation(program->getUniformLocation("CC_Texture0")), 0);
    program->setUniformsForBuiltins();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_.texture);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBufferName());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, textured)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    countDrawCall();
    vertices_.clear();
}

void GLDrawTarget::clear(Color4F color)
{
    flush();
    if (!isGLRendering())
        return;
    BatchState state;
    state.scissorEnabled = scissorEnabled_;
    state.scissorX = scissorX_;
    state.scissorY = scissorY_;
    state.scissorWidth = scissorWidth_;
    state.scissorHeight = scissorHeight_;
    applyState(state);
    auto clamp01 = [](float value) { return value > 0 ? (value < 1 ? value : 1.0f) : 0.0f; };
    glClearColor(clamp01(color.r), clamp01(color.g), clamp01(color.b), clamp01(color.a));
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> GLDrawTarget::readPixels()
{
    flush();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4, 0);
    if (!isGLRendering() || pixels.empty())
        return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows from the bottom, as GL and the canvas keep them.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace engine::gl
