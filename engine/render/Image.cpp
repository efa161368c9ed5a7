/*
 * Holds RGBA pixels and converts them from and to PNG through libpng's simplified API. Loading is
 * a chain: the file variant reads the bytes, the PNG variant decodes them, and initWithRawData
 * checks the buffer and is the one place that stores it, so a failure at any stage leaves the
 * previous image untouched. Saving works on a copy of the pixels.
 */
#include "engine/render/Image.h"

#include "engine/base/FileUtils.h"
#include "host/Log.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace engine {

Image* Image::create()
{
    return autoreleased(new Image());
}

bool Image::initWithRawData(std::vector<std::uint8_t> pixels, int width, int height, bool premultipliedAlpha)
{
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return false;
    // A 2 by 3 image needs exactly 24 bytes. The sides are widened first, so the product is not
    // computed in int.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    data_ = std::move(pixels);
    width_ = static_cast<unsigned short>(width);
    height_ = static_cast<unsigned short>(height);
    bitsPerComponent_ = 8;
    hasAlpha_ = true;
    premultipliedAlpha_ = premultipliedAlpha;
    return true;
}

bool Image::initWithPngData(std::string_view bytes)
{
    png_image image;
    // libpng expects the structure zeroed and the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        host::log(host::LogPriority::Warn, "engine", "Image: not a PNG (%s)", image.message);
        return false;
    }
    // Only the header has been read here. Both sides can pass and the product still fail: 5000 by
    // 4000 is 20,000,000 pixels, above the 16,777,216 allowed.
    if (image.width == 0 || image.height == 0 || image.width > maxSide || image.height > maxSide ||
        static_cast<std::size_t>(image.width) * image.height > maxPixels) {
        host::log(host::LogPriority::Warn, "engine", "Image: PNG of %u by %u pixels refused", image.width,
                  image.height);
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert whatever the file holds to 8-bit RGBA. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        host::log(host::LogPriority::Warn, "engine", "Image: broken PNG (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    // PNG stores colour not multiplied by alpha, hence false.
    return initWithRawData(std::move(pixels), static_cast<int>(image.width), static_cast<int>(image.height), false);
}

bool Image::initWithPngFile(const std::string& path)
{
    auto bytes = FileUtils::shared().readFile(path);
    if (!bytes) {
        host::log(host::LogPriority::Warn, "engine", "Image: cannot read %s", path.c_str());
        return false;
    }
    return initWithPngData(*bytes);
}

bool Image::saveToPngFile(const std::string& path) const
{
    if (data_.empty())
        return false;
    std::vector<std::uint8_t> straight = data_;
    if (premultipliedAlpha_) {
        for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
            unsigned alpha = straight[i + 3];
            // Alpha 0 would divide by zero, and alpha 255 leaves the colour as it is.
            if (alpha == 0 || alpha == 255)
                continue;
            // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap handles a colour above its alpha, such as 200 at alpha 100, which would
            // give 510.
            for (std::size_t k = 0; k < 3; ++k)
                straight[i + k] = static_cast<std::uint8_t>(std::min(255u, (straight[i + k] * 255u + alpha / 2) / alpha));
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width_;
    image.height = height_;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, straight.data(), 0, nullptr)) {
        host::log(host::LogPriority::Warn, "engine", "Image: cannot write %s (%s)", path.c_str(), image.message);
        return false;
    }
    return true;
}

} // namespace engine
