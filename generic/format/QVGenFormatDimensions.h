#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// The board size: <dimensions width="10" height="8"/>.
class QVGenFormatDimensions : public engine::Ref {
public:
    // The largest width or height a puzzle file may give. The board makes an
    // object per cell, so a hostile file must not choose the count freely.
    static constexpr int maxSide = 1024;

    QVGenFormatDimensions() = default;
    // Autoreleased.
    static QVGenFormatDimensions* create();

    // 0 until read, and 0 after any failed read.
    virtual int getHeight() const;
    virtual int getWidth() const;

    // Needs `width` and `height`, each from 1 to maxSide. Both are kept only
    // when both are good, so no reader ever sees half a size. A missing one
    // fails with "generic/format/QVGenFormatDimensions::fromXML: <attribute>
    // empty", one out of range with "...: width 0 outside 1..1024".
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

    // Back to 0 by 0: a data record whose grids do not fit the size drops it.
    void clear();

private:
    int height_ = 0;
    int width_ = 0;
};
