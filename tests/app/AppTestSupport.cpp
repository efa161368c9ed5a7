/*
 * Builds the world an application test runs in and takes it down again. SetUp registers the family
 * and puts the in-process backend in place with an observer that turns host calls into text in
 * calls_, which takeHostCalls hands out and empties. A test then installs a fixture, opens a
 * puzzle through the controller and may swap in a counting board view. The view needs the board
 * scene, so a puzzle must be loaded before addBoardView.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/QVChangeNotifier.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/scene/Scene.h"
#include "family/QVDapploFamily.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"

#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

namespace {
std::string describe(const host::HostValue& value)
{
    if (auto* b = std::get_if<bool>(&value))
        return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&value))
        return std::to_string(*i);
    // std::to_string writes six decimals, so 2.0f is recorded as 2.000000.
    if (auto* f = std::get_if<float>(&value))
        return std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&value))
        return "\"" + *s + "\"";
    return "?";
}
} // namespace

void AppTest::SetUp()
{
    QVAppUtils::resetForTesting();
    registerFamily(dapploFamily());
    host::setBackend(&backend);
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                           [](const host::HostArguments&) { return host::HostValue(std::string("dapplo")); });
    backend.setCallObserver([this](std::string_view, std::string_view name, const host::HostArguments& args) {
        // Facts about the device, asked once and kept: not what the tests
        // look at.
        if (name == "getFamilyName" || name == "isDeviceTablet" || name == "getDeviceDensity" ||
            name == "getDeviceSize")
            return;
        // Arguments are joined with a comma and a space, and strings keep their quotes: a call f
        // with 1 and "a" becomes f(1, "a").
        std::string call = std::string(name) + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "") + describe(args[i]);
        calls_.push_back(call + ")");
    });
}

void AppTest::TearDown()
{
    // The application's objects go while the backend is still set, so a host call made on their
    // way out still has a receiver. The backend is a member of the test and must be unset before
    // the test object dies.
    destroySharedChangeNotifierForTesting();
    QVGenPuzzle::releaseMainPuzzle();
    destroyAppControllerForTesting();
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    // The product's family again for whatever runs next (a test may have
    // registered another).
    registerFamily(dapploFamily());
    host::setBackend(nullptr);
    QVAppUtils::resetForTesting();
}

std::vector<std::string> AppTest::takeHostCalls()
{
    std::vector<std::string> taken;
    taken.swap(calls_);
    return taken;
}

void AppTest::registerActivityMethod(const char* name, const char* signature, host::HostValue result)
{
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, name, signature,
                           [result](const host::HostArguments&) { return result; });
}

std::string AppTest::puzzleDir(const std::string& puzzleId) const
{
    // The volume is the identifier without its last two characters: "jvmx0001" lies in
    // "jvmx00/jvmx0001". A single character is its own volume, and the size check also keeps the
    // subtraction from wrapping below zero.
    std::string volume = puzzleId.size() < 2 ? puzzleId : puzzleId.substr(0, puzzleId.size() - 2);
    return dataDir.path() + "dapplo/puzzles/" + volume + "/" + puzzleId;
}

void AppTest::installFixture(const std::string& puzzleId)
{
    testing_support::writeWholeFile(puzzleDir(puzzleId) + "/caf.xml",
                                    testing_support::readWholeFile(testing_support::fixturePath("app/" + puzzleId + ".caf.xml")));
}

void AppTest::openPuzzle(const std::string& puzzleId)
{
    GenericAppController* controller = getAppController();
    // A second call in the same test reuses the running controller and only loads.
    if (!controller) {
        controller = createAppController();
        controller->run();
    }
    nativeSetPuzzle(puzzleId);
    controller->loadPuzzle(puzzleId);
}

board_view_testing::TestBoard* AppTest::addBoardView()
{
    GenericAppController* controller = getAppController();
    engine::Scene* scene = controller ? controller->getGuiBoardScene() : nullptr;
    if (!scene)
        return nullptr;
    backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                           [](const host::HostArguments&) { return host::HostValue(false); });
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                           [](const host::HostArguments&) { return host::HostValue(2.0f); });
    board_view_testing::TestBoard* view = board_view_testing::TestBoard::create();
    if (!view)
        return nullptr;
    // In the product view's place: the tests count what reaches the view.
    // The product view may outlive its removal in the test's pool; it must
    // not go on reacting meanwhile.
    if (auto* product = dynamic_cast<QVGenGuiBoard*>(scene->getChildByTag(0))) {
        product->removeAllObservers();
        scene->removeChild(product);
    }
    // Tag 0 is the one looked up above, so lookups by tag now find the test's view.
    scene->addChild(view, 0, 0);
    return view;
}
