#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// A colour given away for one cell: <colorHint x="2" y="5" color="3"/>.
class QVGenFormatColorHint : public engine::Ref {
public:
    // Nothing read yet: x and y -1, colour 0.
    QVGenFormatColorHint() = default;
    // Autoreleased.
    static QVGenFormatColorHint* create();

    virtual int getX() const;
    virtual int getY() const;
    virtual int getColor() const;

    // Needs `x`, `y` and `color`, checked in that order; the fields change
    // only when all three are there. False otherwise, with
    // "generic/format/QVGenFormatColorHint::fromXML: <part> empty" in
    // `error` (autoreleased).
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    int x_ = -1;
    int y_ = -1;
    int color_ = 0;
};
