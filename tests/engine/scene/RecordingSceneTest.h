#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "tests/engine/scene/RecordingRenderer.h"

#include <gtest/gtest.h>

// A fixture for tests of what nodes draw: the director, fresh, with a window
// of 480 by 800 points, visits into `renderer`; reset again afterwards.
class RecordingSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::shared().reset();
        engine::Director::shared().setFrameSize({480, 800});
        engine::Director::shared().setRenderer(&renderer);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    RecordingRenderer renderer;
    engine::AutoreleasePool pool;
};
