#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An RGBA bitmap in memory, 8 bits per component, rows from the top down.
// Width and height are 16-bit, as the engine's image has always kept them; a
// larger bitmap is refused by the init functions.
class Image : public Ref {
public:
    static constexpr int maxSide = 65535;
    // PNG files with more pixels than this are refused before decoding: a
    // hostile header must not make us allocate gigabytes.
    static constexpr std::size_t maxPixels = 16u << 20;

    // Autoreleased, empty.
    static Image* create();

    // Takes the buffer, which must hold width × height × 4 bytes. False (and
    // the image left as it was) when the sizes do not fit or disagree.
    bool initWithRawData(std::vector<std::uint8_t> pixels, int width, int height, bool premultipliedAlpha);
    bool initWithPngData(std::string_view bytes);
    bool initWithPngFile(const std::string& path);

    // Writes the image as an 8-bit RGBA PNG. A premultiplied image is written
    // with its colour divided by alpha, which is what a PNG holds.
    bool saveToPngFile(const std::string& path) const;

    unsigned short getWidth() const { return width_; }
    unsigned short getHeight() const { return height_; }
    int getBitsPerComponent() const { return bitsPerComponent_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    bool isEmpty() const { return data_.empty(); }

    const std::vector<std::uint8_t>& getData() const { return data_; }
    std::vector<std::uint8_t>& getMutableData() { return data_; }

protected:
    Image() = default;
    ~Image() override = default;

private:
    unsigned short width_ = 0;
    unsigned short height_ = 0;
    int bitsPerComponent_ = 8;
    bool hasAlpha_ = true;
    bool premultipliedAlpha_ = false;
    std::vector<std::uint8_t> data_;
};

} // namespace engine
