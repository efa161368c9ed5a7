/*
 * Reads a board size in stages: reset, look up both attributes, convert, check the ranges, store.
 * The converted numbers stay in locals until both have passed, which is what keeps a bad height
 * from leaving a new width behind.
 */
#include "generic/format/QVGenFormatDimensions.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatDimensions";
}

QVGenFormatDimensions* QVGenFormatDimensions::create() { return engine::autoreleased(new QVGenFormatDimensions()); }

int QVGenFormatDimensions::getHeight() const { return height_; }
int QVGenFormatDimensions::getWidth() const { return width_; }

void QVGenFormatDimensions::clear()
{
    height_ = 0;
    width_ = 0;
}

bool QVGenFormatDimensions::fromXML(pugi::xml_node node, engine::String** error)
{
    // Resetting first means a record read twice cannot keep its earlier size when the second read
    // fails.
    clear();
    pugi::xml_attribute width = node.attribute("width");
    if (!width)
        return formatMissing(error, kSource, "fromXML", "width");
    pugi::xml_attribute height = node.attribute("height");
    if (!height)
        return formatMissing(error, kSource, "fromXML", "height");
    int widthValue = width.as_int();
    int heightValue = height.as_int();
    // Text that is not a number converts to 0, so width="abc" is refused here just like width="0".
    if (widthValue < 1 || widthValue > maxSide)
        return formatInvalid(error, kSource, "fromXML", "width %d outside 1..%d", widthValue, maxSide);
    if (heightValue < 1 || heightValue > maxSide)
        return formatInvalid(error, kSource, "fromXML", "height %d outside 1..%d", heightValue, maxSide);
    width_ = widthValue;
    height_ = heightValue;
    return true;
}
