#include "engine/render/gl/GLDrawTarget.h"

#include "engine/render/GLProgram.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLDevice.h"

#include <GLES2/gl2.h>

#include <algorithm>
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

// A pixel whose centre lies exactly on an edge goes to one of the two
// triangles by a tie rule: the canvas's takes left and top edges, GPUs
// differ (Mesa takes bottom edges). And a GPU snaps each vertex to its
// sub-pixel grid (1/256 pixel on most, Mesa's included), so an edge a hair
// beside a pixel centre may land on it, or past it. Lines of
// whole widths on whole coordinates, and the grid lines of a zoomed board
// just beside them, are the common case, and which row such a line covers
// is decided there.
//
// So each coordinate is moved off the pixel centres first, to where the
// canvas's rule puts it: one exactly on a centre a little to the left (x)
// or up (y), so that left and top edges take the pixel and right and
// bottom edges leave it, as the canvas's do; one within `nearCentre` of a
// centre to that distance, on its own side. Away from centres a vertex
// stays where it is, and no edge moves by more than `nearCentre` (four
// steps of a 1/256 grid: the moved vertex is never snapped back).
constexpr float nearCentre = 1.0f / 64;

float offPixelCentres(float value, float tieSide)
{
    float centre = std::floor(value - 0.5f) + 0.5f; // the centre at or below
    float above = value - centre;                    // 0 <= above < 1
    if (above == 0)
        return value + tieSide * nearCentre;
    if (above < nearCentre)
        return centre + nearCentre;
    if (above > 1 - nearCentre)
        return centre + 1 - nearCentre;
    return value;
}

Point offPixelCentres(Point p)
{
    return {offPixelCentres(p.x, -1), offPixelCentres(p.y, 1)};
}

// A batch this long is drawn before it grows further: a bound on the
// memory of one draw call, far above what a board frame needs.
constexpr std::size_t maxBatchVertices = 6 * 65536;

} // namespace

GLDrawTarget::GLDrawTarget(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height))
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

bool GLDrawTarget::sameStateAsBatch(unsigned texture) const
{
    if (batch_.blend != state_.getBlendFunc() || batch_.scissorEnabled != state_.isScissorEnabled())
        return false;
    if (batch_.scissorEnabled && batch_.scissor != state_.getScissorPixels())
        return false;
    return texture == 0 || batch_.texture == 0 || batch_.texture == texture;
}

void GLDrawTarget::prepare(unsigned texture)
{
    if (!vertices_.empty() && (!sameStateAsBatch(texture) || vertices_.size() >= maxBatchVertices))
        flush();
    if (vertices_.empty()) {
        batch_.texture = 0;
        batch_.blend = state_.getBlendFunc();
        batch_.scissorEnabled = state_.isScissorEnabled();
        batch_.scissor = state_.getScissorPixels();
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
    for (Point p : {a, b, c}) {
        p = offPixelCentres(p);
        vertices_.push_back({p.x, p.y, 0, 0, color.r, color.g, color.b, color.a, 0});
    }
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
    for (int i = 0; i + 1 < count; i += 2) {
        Point quad[4];
        if (geometry::lineQuad(t.apply(points[i]), t.apply(points[i + 1]), width, quad))
            addDeviceQuad(quad, color);
    }
}

void GLDrawTarget::drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color)
{
    std::vector<Point> pairs = geometry::lineStripSegments(points, count, closed);
    drawLines(pairs.data(), static_cast<int>(pairs.size()), width, color);
}

void GLDrawTarget::drawPoints(const Point* points, int count, float size, Color4F color)
{
    if (!points || count < 1)
        return;
    prepare(0);
    const AffineTransform& t = getTransform();
    for (int i = 0; i < count; ++i) {
        Point quad[4];
        geometry::pointQuad(t.apply(points[i]), size, quad);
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
        p[i] = offPixelCentres(p[i]);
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
        glScissor(state.scissor.x, state.scissor.y, state.scissor.width, state.scissor.height);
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
    // Window pixels to clip space: x from 0..width to -1..1, y likewise.
    float sx = width_ > 0 ? 2.0f / static_cast<float>(width_) : 0;
    float sy = height_ > 0 ? 2.0f / static_cast<float>(height_) : 0;
    const GLfloat projection[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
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
    state.scissorEnabled = state_.isScissorEnabled();
    state.scissor = state_.getScissorPixels();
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
