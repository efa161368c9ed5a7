#pragma once

#include "engine/base/AutoreleasePool.h"
#include "host/inprocess/InProcessBackend.h"

#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace board_view_testing {
class TestBoard;
}

// A host for the application layer's tests: the family name "dapplo", every
// host call recorded as "method(args)", and a clean application state before
// and after each test.
class AppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host calls made since the last take, e.g. "onNativePuzzleChanged(1)".
    std::vector<std::string> takeHostCalls();
    // Registers a static method of GenPuzzleActivity that records its calls.
    void registerActivityMethod(const char* name, const char* signature, host::HostValue result = {});
    // Copies tests/fixtures/app/<id>.caf.xml to the puzzle's directory under
    // the writable path.
    void installFixture(const std::string& puzzleId);
    // Creates and launches the controller when there is none, then loads
    // `puzzleId` after the host asked for it (the controller alone, without
    // the surface entry point).
    void openPuzzle(const std::string& puzzleId);
    // The directory of `puzzleId` under the writable path.
    std::string puzzleDir(const std::string& puzzleId) const;
    // A board view (the generic view tests' smallest one, over the main
    // puzzle's board) put into the controller's board scene in place of the
    // product view (z-order 0, tag 0); the host answers the device
    // facts it asks for (a phone of density 2). It sets itself up, and posts
    // "systemPuzzleLoaded", at the next frame. Null without a board scene.
    board_view_testing::TestBoard* addBoardView();

    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
    testing_support::TempDataDir dataDir;

private:
    std::vector<std::string> calls_;
};
