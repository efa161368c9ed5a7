/*
 * Configures the director at launch and builds the background layer and the start-up scene around
 * it.
 */
#include "app/EngineSetup.h"

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

void configureEngine()
{
    engine::Director& director = engine::Director::shared();
    // The view is attached before the frame size is read, since the design resolution below is
    // taken from that size.
    director.attachGLView();
    engine::Size frame = director.getFrameSize();
    if (frame.width > 0 && frame.height > 0)
        director.setDesignResolutionSize(frame, engine::ResolutionPolicy::NoBorder);
    director.setContentScaleFactor(1.0f);
    director.setDisplayStats(false);
}

engine::Color4B colorFromRGBA(std::uint32_t rgba)
{
    // Each cast keeps the low byte of the shifted value: 0xE3DDBBFF gives 227, 221, 187 and 255.
    return {static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
            static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba)};
}

// With these blend factors the drawn result is colour × (1 − destination): the plain colour over
// black, and black over white.
engine::LayerColor* createBackgroundLayer(std::uint32_t rgba)
{
    engine::LayerColor* layer = engine::LayerColor::create(colorFromRGBA(rgba));
    // GL_ONE_MINUS_DST_COLOR, GL_ZERO.
    if (layer)
        layer->setBlendFunc({0x0307, 0});
    return layer;
}

engine::Scene* createStartupScene(std::uint32_t rgba)
{
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* background = createBackgroundLayer(rgba);
    // A missing background still yields an empty scene; a missing scene yields null.
    if (scene && background)
        scene->addChild(background);
    return scene;
}
