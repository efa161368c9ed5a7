// Feeds arbitrary bytes to the PNG reader. An image it accepts must be
// within the size limits with four bytes a pixel, and must come back pixel
// for pixel when written as a PNG and read again.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceHostLog();
    static const std::string copyPath = fuzzTemporaryDirectory("png") + "copy.png";
    engine::AutoreleasePool pool;
    engine::Image* image = engine::Image::create();
    if (!image->initWithPngData(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    std::size_t pixels = static_cast<std::size_t>(image->getWidth()) * image->getHeight();
    if (pixels == 0 || pixels > engine::Image::maxPixels || image->getData().size() != pixels * 4 ||
        image->hasPremultipliedAlpha())
        std::abort();
    engine::Image* copy = engine::Image::create();
    if (!image->saveToPngFile(copyPath) || !copy->initWithPngFile(copyPath))
        std::abort();
    if (copy->getWidth() != image->getWidth() || copy->getHeight() != image->getHeight() ||
        copy->getData() != image->getData())
        std::abort();
    return 0;
}
