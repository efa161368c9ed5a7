/*
 * Follows a drawn shape from the request to the finished texture. The code asks the host to draw,
 * the host hands the bytes to nativeInitBitmapDC, the shared receiver stores them, and the image
 * takes them out to become a texture. Here the fake host calls back inside the request itself, so
 * the pixels are ready when the request returns. The receiver is shared by the whole process and
 * is therefore emptied after each test.
 */
#include "generic/view/NativeBitmapReceiver.h"
#include "generic/view/QVGenGuiImage.h"
#include "generic/view/QVGenGuiUtils.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A host whose bitmap methods answer with `pixels` (width × height given),
// and which remembers the arguments of the last call.
class NativeBitmapTest : public testing::Test {
protected:
    void SetUp() override { host::setBackend(&backend); }
    void TearDown() override
    {
        host::setBackend(nullptr);
        // Pixels that no image has taken would otherwise still be there for the next test.
        NativeBitmapReceiver::shared().clearPixels();
    }

    // The pixels are captured by value because the callbacks run long after this call has
    // returned. There must be width * height * 4 bytes, or the receiver refuses them.
    void answerAll(int width, int height, std::vector<std::uint8_t> pixels)
    {
        const char* methods[][2] = {{"createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V"},
                                    {"createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V"},
                                    {"createCircleBitmapGradient", "(FIIFFFFFFFFF)V"},
                                    {"createXBitmapStroke", "(FIIFFFFF)V"},
                                    {"createStarBitmapFillStroke", "(IIFFFF)V"},
                                    {"createLineBitmapStroke", "(IIFFFFFFFFF)V"}};
        for (auto& method : methods)
            backend.registerMethod(HOST_CLASS_NATIVE_BITMAP, method[0], method[1],
                                   [this, width, height, pixels](const host::HostArguments& arguments) {
                                       lastArguments = arguments;
                                       nativeInitBitmapDC(width, height, pixels.data(), pixels.size());
                                       return host::HostValue{};
                                   });
    }

    host::InProcessBackend backend;
    host::HostArguments lastArguments;
};

// The alpha of 0.5 differs from the other parts, so a colour sent in the wrong order shows up in
// the recorded arguments.
const engine::Color4F red{1, 0, 0, 0.5f};

} // namespace

TEST_F(NativeBitmapTest, CallbackRotatesEachWordAndTheImageUndoesIt)
{
    engine::AutoreleasePool pool;
    const std::uint8_t bytes[] = {10, 20, 30, 40};
    nativeInitBitmapDC(1, 1, bytes, 4);
    // The last byte of each group of four moves to the front, so 10 20 30 40 is stored as 40 10 20
    // 30. The image moves it back, which is why its data equals what the host sent.
    EXPECT_EQ(NativeBitmapReceiver::shared().getPixels(), (std::vector<std::uint8_t>{40, 10, 20, 30}));
    EXPECT_EQ(NativeBitmapReceiver::shared().getWidth(), 1);

    answerAll(1, 1, {10, 20, 30, 40});
    QVGenGuiImage* image = QVGenGuiImage::create();
    ASSERT_TRUE(image->initWithStar(1, 1, red));
    EXPECT_EQ(image->getData(), (std::vector<std::uint8_t>{10, 20, 30, 40}));
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_FALSE(NativeBitmapReceiver::shared().hasPixels()) << "the image took the buffer";
}

// Sizes are cut to whole numbers, not rounded, so 31.9 by 16.2 arrives as 31 by 16, while radii,
// points and line widths stay floats. Colours travel with alpha first: 0.5, 1, 0, 0.
TEST_F(NativeBitmapTest, ArgumentsGoInTheHostsOrderWithTruncatedSizes)
{
    engine::AutoreleasePool pool;
    // The host answers 2 by 1 whatever size is asked for, which needs 2 * 1 * 4 = 8 bytes.
    answerAll(2, 1, std::vector<std::uint8_t>(8, 255));
    ASSERT_NE(QVGenGuiUtils::textureStarInRect(31.9f, 16.2f, red), nullptr);
    EXPECT_EQ(lastArguments, (host::HostArguments{31, 16, 0.5f, 1.0f, 0.0f, 0.0f}));

    // The corner radii 3 and 4 come last among the dimensions here but go first to the host, ahead
    // of the size.
    QVGenGuiUtils::textureRoundedRect(40.7f, 20.2f, 3, 4, red, {0, 0, 1, 1}, 2);
    EXPECT_EQ(lastArguments, (host::HostArguments{3.0f, 4.0f, 40, 20, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f,
                                                  2.0f}));
    QVGenGuiUtils::textureLineInRect({10.9f, 5.5f}, {1, 2}, {3, 4}, 1.5f, red);
    EXPECT_EQ(lastArguments,
              (host::HostArguments{10, 5, 1.0f, 2.0f, 3.0f, 4.0f, 1.5f, 0.5f, 1.0f, 0.0f, 0.0f}));
    QVGenGuiUtils::textureXInRect(8.5f, 9.5f, 2, red, 3);
    EXPECT_EQ(lastArguments, (host::HostArguments{2.0f, 8, 9, 0.5f, 1.0f, 0.0f, 0.0f, 3.0f}));
}

TEST_F(NativeBitmapTest, EveryShapeBecomesATextureThatSurvivesContextLoss)
{
    engine::AutoreleasePool pool;
    std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    answerAll(2, 1, pixels);
    engine::Texture2D* textures[] = {
        QVGenGuiUtils::textureRoundedRect(2, 1, 1, 1, red, red, 1),
        QVGenGuiUtils::textureCircleInRect(2, 1, 1, red, red, 1),
        QVGenGuiUtils::textureCircleGradientInRect(2, 1, 1, red, red, 0.5f),
        QVGenGuiUtils::textureXInRect(2, 1, 0, red, 1),
        QVGenGuiUtils::textureStarInRect(2, 1, red),
        QVGenGuiUtils::textureLineInRect({2, 1}, {0, 0}, {2, 1}, 1, red),
    };
    for (engine::Texture2D* texture : textures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getTexels(), pixels);
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
    }
    // After the context is lost and the textures are reloaded, each one must hold the same bytes
    // as before.
    engine::TextureCache::shared().simulateContextLoss();
    engine::TextureCache::shared().reloadAllTextures();
    for (engine::Texture2D* texture : textures)
        EXPECT_EQ(texture->getTexels(), pixels);
}

// No method is registered, so each request fails. The result is null and not an empty texture, and
// unlike the app helpers this path logs nothing.
TEST_F(NativeBitmapTest, MissingHostGivesNullTexturesWithoutLogging)
{
    engine::AutoreleasePool pool;
    testing_support::LogCapture log;
    EXPECT_EQ(QVGenGuiUtils::textureRoundedRect(2, 1, 1, 1, red, red, 1), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureCircleInRect(2, 1, 1, red, red, 1), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureCircleGradientInRect(2, 1, 1, red, red, 0.5f), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureXInRect(2, 1, 0, red, 1), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureStarInRect(2, 1, red), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureLineInRect({2, 1}, {0, 0}, {2, 1}, 1, red), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NativeBitmapTest, HostThatDoesNotCallBackGivesNoImage)
{
    engine::AutoreleasePool pool;
    // Pixels left over from an earlier callback must not be taken for this one.
    const std::uint8_t stale[] = {1, 2, 3, 4};
    // One pixel with four bytes is a valid answer, so the receiver really does hold something when
    // the next request starts.
    nativeInitBitmapDC(1, 1, stale, 4);
    backend.registerMethod(HOST_CLASS_NATIVE_BITMAP, "createStarBitmapFillStroke", "(IIFFFF)V",
                           [](const host::HostArguments&) { return host::HostValue{}; });
    QVGenGuiImage* image = QVGenGuiImage::create();
    EXPECT_FALSE(image->initWithStar(1, 1, red));
    EXPECT_TRUE(image->isEmpty());
}

// The count must equal width * height * 4: 4 by 4 needs 64 bytes and 1 by 1 needs 4, so 8 fits
// neither. A size of 0 by 0 with 0 bytes would satisfy the sum but is refused too.
TEST_F(NativeBitmapTest, CallbackWithTheWrongNumberOfBytesIsRefused)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Row {
        const char* name;
        int width, height;
        std::size_t count;
    };
    const Row rows[] = {
        {"too few bytes", 4, 4, 8},
        {"too many bytes", 1, 1, 8},
        {"negative size", -1, 2, 8},
        {"too wide", 70000, 1, 8},
        {"no bytes", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nativeInitBitmapDC(row.width, row.height, bytes, row.count);
        // No row is a valid answer, so the receiver must still be empty after each one.
        EXPECT_FALSE(NativeBitmapReceiver::shared().hasPixels());
    }
}
