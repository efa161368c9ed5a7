#include "app/Surface.h"

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/QVChangeNotifier.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/model/QVGenSystemNotifications.h"

#include "tests/app/AppTestSupport.h"

using Calls = std::vector<std::string>;
using testing_support::LogCapture;

namespace {

class SurfaceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        installFixture("jvmx0001");
    }
    void TearDown() override
    {
        engine::NotificationCenter::shared().removeAllObservers(this);
        AppTest::TearDown();
    }

    // The names of the notifications in `names` posted from now on, in
    // order.
    void watch(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            engine::NotificationCenter::shared().addObserver(this, name,
                                                             [this, name](engine::Ref*) { posted.push_back(name); });
    }

    // What a lost context takes: the textures' texels (`kept` is one that
    // can be rebuilt), the programs' uniforms (the position-and-colour
    // program's "u_color" was red), the current program (that program), the
    // draw state (line width 5) and the draw primitives' set-up.
    struct LostContext {
        engine::Texture2D* kept = nullptr;
        engine::GLProgram* program = nullptr;
        int colorLocation = -1;
        bool uniformsReset() const
        {
            return program->getUniformValue(colorLocation) == std::array<float, 4>{0, 0, 0, 0};
        }
    };
    static LostContext loseContext()
    {
        LostContext lost;
        engine::Image* image = engine::Image::create();
        if (image->initWithRawData(std::vector<std::uint8_t>(2 * 2 * 4, 0x80), 2, 2, false)) {
            lost.kept = engine::Texture2D::createWithImage(image);
            engine::TextureCache::shared().registerImage(lost.kept, image);
        }
        lost.program = engine::ShaderCache::shared().programForKey(engine::kShaderPositionUColor);
        if (lost.program) {
            lost.colorLocation = lost.program->getUniformLocation("u_color");
            const float red[4] = {1, 0, 0, 1};
            lost.program->setUniformLocationWith4fv(lost.colorLocation, red);
            lost.program->use();
        }
        engine::draw::lineWidth(5);
        engine::draw::dropSetUpForTesting();
        engine::TextureCache::shared().simulateContextLoss();
        return lost;
    }

    static engine::LayerColor* background(engine::Scene* scene)
    {
        return findFirstChildOfClass<engine::LayerColor>(scene);
    }
    static QVDapploGuiBoard* productView(engine::Scene* scene)
    {
        return scene ? dynamic_cast<QVDapploGuiBoard*>(scene->getChildByTag(0)) : nullptr;
    }

    engine::Director& director = engine::Director::shared();
    std::vector<std::string> posted;
};

TEST_F(SurfaceTest, FirstCreationBuildsTheApplicationAndShowsTheRequestedPuzzle)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    EXPECT_TRUE(director.hasGLView());
    EXPECT_EQ(director.getFrameSize(), (engine::Size{480, 800}));
    EXPECT_EQ(director.getWinSize(), (engine::Size{480, 800}));
    EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(director.getAnimationInterval(), 0.025);
    ASSERT_NE(getAppController(), nullptr);
    EXPECT_NE(getSharedChangeNotifier(), nullptr);
    ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getPuzzleId()->str(), "jvmx0001");
    // The start-up scene (its background alone) at the root, the board
    // scene above it: the background at z-order -1 and the product's board
    // view at z-order 0.
    EXPECT_EQ(director.getSceneCount(), 2);
    engine::Scene* boardScene = getAppController()->getGuiBoardScene();
    EXPECT_EQ(director.getRunningScene(), boardScene);
    ASSERT_EQ(boardScene->getChildrenCount(), 2);
    ASSERT_NE(background(boardScene), nullptr);
    EXPECT_EQ(background(boardScene)->getZOrder(), -1);
    EXPECT_EQ(background(boardScene)->getTag(), -1);
    EXPECT_EQ(background(boardScene)->getBlendFunc(), (engine::BlendFactors{0x0307, 0}));
    ASSERT_NE(productView(boardScene), nullptr);
    EXPECT_EQ(productView(boardScene)->getZOrder(), 0);
    EXPECT_EQ(getRunningSceneBoardView(), productView(boardScene));
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(0)"});
}

TEST_F(SurfaceTest, RecreationWithTheSameIdentifierReloadsTheGraphicsAndKeepsTheDocument)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle->getBoard();
    board->startHistoryGroup();
    board->setCellCurrent(1, 1, true, nullptr);
    board->endHistoryGroup();
    engine::Scene* boardScene = getAppController()->getGuiBoardScene();
    director.mainLoop(1 / 40.0f);
    takeHostCalls();

    LostContext lost = loseContext();
    ASSERT_TRUE(lost.kept && lost.program);
    watch({NOTIFY_ENGINE_COME_TO_FOREGROUND, NOTIFY_SYSTEM_PUZZLE_RELOADING});

    onSurfaceCreated(800, 480);
    EXPECT_TRUE(lost.kept->hasTexels());
    EXPECT_TRUE(lost.uniformsReset());
    EXPECT_EQ(engine::GLProgram::current(), nullptr);
    EXPECT_EQ(engine::draw::getLineWidth(), 1);
    // The engine's event, then the views' reload (the product view says it
    // has loaded again, which the host hears as code 5), then code 0.
    EXPECT_EQ(posted, (std::vector<std::string>{NOTIFY_ENGINE_COME_TO_FOREGROUND, NOTIFY_SYSTEM_PUZZLE_RELOADING}));
    EXPECT_EQ(takeHostCalls(), (Calls{"onNativePuzzleChanged(5)", "onNativePuzzleChanged(0)"}));
    // The same document with its move, the same board scene, laid out for
    // the new size.
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), puzzle);
    EXPECT_TRUE(board->hasUndo());
    EXPECT_EQ(getAppController()->getGuiBoardScene(), boardScene);
    EXPECT_EQ(director.getRunningScene(), boardScene);
    EXPECT_EQ(director.getFrameSize(), (engine::Size{800, 480}));
    EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_EQ(background(boardScene)->getContentSize(), (engine::Size{800, 480}));
}

// The steps of a re-creation, each seen by whoever acts on the step after
// it: by the engine's come-to-foreground event the GL state cache is empty
// (a program kept current from the lost context would never be made current
// in the new one), the shaders are made again, the draw primitives are set
// up again and the textures are back; by "systemPuzzleReloading" the new
// size is applied, so the board view reloads laid out for the new window.
TEST_F(SurfaceTest, RecreationRestoresTheEngineBeforeItsEventAndReloadsTheViewsAtTheNewSize)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    director.mainLoop(1 / 40.0f);
    QVDapploGuiBoard* view = productView(getAppController()->getGuiBoardScene());
    ASSERT_NE(view, nullptr);
    const float oldScale = view->getScale();

    LostContext lost = loseContext();
    ASSERT_TRUE(lost.kept && lost.program);

    struct AtForeground {
        bool seen = false;
        bool stateCacheEmpty = false;
        bool shadersMadeAgain = false;
        bool primitivesSetUp = false;
        bool texturesBack = false;
    } atForeground;
    struct AtReloading {
        bool seen = false;
        engine::Size frame;
        float scale = 0;
    } atReloading;
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.addObserver(this, NOTIFY_ENGINE_COME_TO_FOREGROUND, [&](engine::Ref*) {
        atForeground.seen = true;
        atForeground.stateCacheEmpty = engine::GLProgram::current() == nullptr;
        atForeground.shadersMadeAgain = lost.uniformsReset();
        atForeground.primitivesSetUp = engine::draw::isInitialised();
        atForeground.texturesBack = lost.kept->hasTexels();
    });
    center.addObserver(this, NOTIFY_SYSTEM_PUZZLE_RELOADING, [&](engine::Ref*) {
        atReloading.seen = true;
        atReloading.frame = director.getFrameSize();
        atReloading.scale = view->getScale();
    });

    onSurfaceCreated(800, 480);
    ASSERT_TRUE(atForeground.seen);
    EXPECT_TRUE(atForeground.stateCacheEmpty);
    EXPECT_TRUE(atForeground.shadersMadeAgain);
    EXPECT_TRUE(atForeground.primitivesSetUp);
    EXPECT_TRUE(atForeground.texturesBack);
    ASSERT_TRUE(atReloading.seen);
    EXPECT_EQ(atReloading.frame, (engine::Size{800, 480}));
    // Laid out for the new window (where the board's zoom limits differ)
    // before the views reload.
    ASSERT_NE(view->getScale(), oldScale);
    EXPECT_EQ(atReloading.scale, view->getScale());
}

// What the player would see after the phone let the application go: the
// cells, the undo and redo steps, and the board as it was zoomed, panned
// and pointed at. Every party writes its file on the way to the background,
// and a new process reads them all back.
TEST_F(SurfaceTest, BackgroundWritesEveryFileAndARelaunchRestoresThePlay)
{
    const std::string id = "dapplog0150157";
    testing_support::writeWholeFile(puzzleDir(id) + "/caf.xml",
                                    testing_support::readWholeFile(testing_support::sourcePath("samples/dapplo-15x15.xml")));
    auto launch = [&] {
        nativeSetPuzzle(id);
        onSurfaceCreated(480, 800);
        director.mainLoop(1 / 40.0f);
        return productView(getAppController()->getGuiBoardScene());
    };
    auto cursorCell = [](QVDapploGuiBoard* view) {
        QVGenModelPosition* cell = view->getCursorPositionAt(view->getCursor()->getPosition());
        return std::pair{cell->getRow(), cell->getCol()};
    };
    QVDapploGuiBoard* view = launch();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getCursor(), nullptr);
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    for (int cell : {0, 16, 32}) {
        board->startHistoryGroup();
        board->setCellCurrent(cell, 1, true, nullptr);
        board->endHistoryGroup();
    }
    nativeUndo();
    view->zoom(2, engine::Point());
    view->pan(view->getPosition() + engine::Point(-100, -150), nullptr);
    view->getCursor()->setPosition(view->getCellCenterByPosition(QVGenModelPosition::create(4, 10)));
    view->refreshCursorLocation(engine::Point());
    const float scale = view->getScale();
    const engine::Point position = view->getPosition();
    const auto cursor = cursorCell(view);
    // Away from where a fresh view would stand.
    ASSERT_NE(scale, view->getInitialZoom());
    ASSERT_NE(cursor, (std::pair{7, 7}));
    std::vector<int> cells;
    for (int cell = 0; cell < board->getCellsCount(); ++cell)
        cells.push_back(board->getCellCurrent(cell));

    getAppController()->applicationDidEnterBackground();
    for (const char* file : {"/save.xml", "/queue.xml", "/gui.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(puzzleDir(id) + file));
    }

    // A new process: nothing of the old one is left but the files.
    destroySharedChangeNotifierForTesting();
    QVGenPuzzle::releaseMainPuzzle();
    destroyAppControllerForTesting();
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    pool.drain();
    view = launch();
    ASSERT_NE(view, nullptr);
    board = QVGenPuzzle::mainPuzzle()->getBoard();
    std::vector<int> restored;
    for (int cell = 0; cell < board->getCellsCount(); ++cell)
        restored.push_back(board->getCellCurrent(cell));
    EXPECT_EQ(restored, cells);
    EXPECT_TRUE(nativeHasUndo());
    EXPECT_TRUE(nativeHasRedo());
    EXPECT_NEAR(view->getScale(), scale, 1e-4);
    EXPECT_NEAR(view->getPosition().x, position.x, 1e-2);
    EXPECT_NEAR(view->getPosition().y, position.y, 1e-2);
    ASSERT_NE(view->getCursor(), nullptr);
    EXPECT_EQ(cursorCell(view), cursor);
}

TEST_F(SurfaceTest, TextureThatCannotBeRebuiltIsLoggedAndStaysEmpty)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    engine::Texture2D* lost = engine::Texture2D::createWithData(std::vector<std::uint8_t>(4, 0xFF), 1, 1, false);
    engine::TextureCache::shared().simulateContextLoss();
    LogCapture log;
    onSurfaceCreated(480, 800);
    EXPECT_FALSE(lost->hasTexels());
    bool logged = false;
    for (const LogCapture::Line& line : log.lines())
        logged |= line.priority == host::LogPriority::Warn &&
                  line.message.find("could not be reloaded and stay empty") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SurfaceTest, AnotherRequestedIdentifierPopsToTheRootAndLoadsIt)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    engine::RefPtr<engine::Scene> oldBoardScene = getAppController()->getGuiBoardScene();
    engine::RefPtr<QVGenPuzzle> oldPuzzle = QVGenPuzzle::mainPuzzle();
    // Something the product pushed over the board scene goes too.
    director.pushScene(engine::Scene::create());
    takeHostCalls();

    nativeSetPuzzle("abcx0007");
    onSurfaceCreated(480, 800);
    ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
    EXPECT_NE(QVGenPuzzle::mainPuzzle(), oldPuzzle.get());
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getCafID()->str(), "abcx0007");
    EXPECT_NE(getAppController()->getGuiBoardScene(), oldBoardScene.get());
    EXPECT_NE(productView(getAppController()->getGuiBoardScene()), nullptr);
    EXPECT_EQ(director.getRunningScene(), getAppController()->getGuiBoardScene());
    EXPECT_EQ(director.getSceneCount(), 2);
    // The old view, still observing, hears the reload (code 5) before the
    // new puzzle replaces its document; then the host refreshes (code 0).
    EXPECT_EQ(takeHostCalls(), (Calls{"onNativePuzzleChanged(5)", "onNativePuzzleChanged(0)"}));
}

TEST_F(SurfaceTest, RotationToTheCurrentSizeTouchesNothing)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    director.mainLoop(1 / 40.0f);
    engine::Scene* boardScene = getAppController()->getGuiBoardScene();
    QVDapploGuiBoard* view = productView(boardScene);
    ASSERT_NE(view, nullptr);
    // Marks that any re-layout would overwrite.
    background(boardScene)->changeWidthAndHeight(7, 9);
    view->setScale(0.123f);
    view->setPosition({-3000, -3000});

    onSurfaceRotated(480, 800);
    EXPECT_EQ(background(boardScene)->getContentSize(), (engine::Size{7, 9}));
    EXPECT_EQ(view->getScale(), 0.123f);
    EXPECT_EQ(view->getPosition(), (engine::Point{-3000, -3000}));
    EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);

    onSurfaceRotated(800, 480);
    EXPECT_EQ(director.getFrameSize(), (engine::Size{800, 480}));
    EXPECT_EQ(director.getWinSize(), (engine::Size{800, 480}));
    EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_EQ(background(boardScene)->getContentSize(), (engine::Size{800, 480}));
    EXPECT_NE(view->getPosition(), (engine::Point{-3000, -3000}));
}

TEST_F(SurfaceTest, RotationResizesOnlyWhatTheRunningSceneHolds)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    engine::LayerColor* boardBackground = background(getAppController()->getGuiBoardScene());
    struct Row {
        const char* name;
        bool withColourLayer;
        int width, height;
    } rows[] = {
        {"a scene without children", false, 600, 600},
        {"a scene with a colour layer and no board view", true, 700, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Scene* scene = engine::Scene::create();
        engine::LayerColor* layer = engine::LayerColor::create({1, 2, 3, 4}, 5, 5);
        if (row.withColourLayer)
            scene->addChild(layer);
        director.pushScene(scene);
        onSurfaceRotated(row.width, row.height);
        EXPECT_EQ(director.getFrameSize(), (engine::Size{float(row.width), float(row.height)}));
        engine::Size expected = row.withColourLayer ? engine::Size{float(row.width), float(row.height)} : engine::Size{5, 5};
        EXPECT_EQ(layer->getContentSize(), expected);
        // The board scene is not running: its background stays.
        EXPECT_EQ(boardBackground->getContentSize(), (engine::Size{480, 800}));
        director.popScene();
    }
}

TEST_F(SurfaceTest, SurfaceWithoutAreaIsLoggedAndIgnored)
{
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    for (auto [width, height] : {std::pair{0, 800}, {480, 0}, {-480, -800}}) {
        SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
        LogCapture log;
        onSurfaceRotated(width, height);
        EXPECT_EQ(director.getFrameSize(), (engine::Size{480, 800}));
        EXPECT_EQ(director.getWinSize(), (engine::Size{480, 800}));
        EXPECT_TRUE(log.contains(host::LogPriority::Warn, "onSurfaceRotated: a surface of " + std::to_string(width) +
                                                              " by " + std::to_string(height) +
                                                              " has no area, ignored"));
    }
}

TEST_F(SurfaceTest, FirstSurfaceWithoutAreaWaitsForTheSizeChange)
{
    nativeSetPuzzle("jvmx0001");
    LogCapture log;
    onSurfaceCreated(-480, 800);
    EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                             "onSurfaceCreated: a surface of -480 by 800 has no area; the frame waits for the next size"));
    EXPECT_EQ(director.getFrameSize(), (engine::Size{0, 0}));
    ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(0)"});

    onSurfaceRotated(480, 800);
    EXPECT_EQ(director.getWinSize(), (engine::Size{480, 800}));
    EXPECT_EQ(background(getAppController()->getGuiBoardScene())->getContentSize(), (engine::Size{480, 800}));
}

} // namespace
