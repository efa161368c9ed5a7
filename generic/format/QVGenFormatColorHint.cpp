/*
 * Reads a cell position and a colour number in two phases, lookups first and assignments last. A
 * record that is read again therefore keeps its former hint as a whole when the new element is
 * incomplete.
 */
#include "generic/format/QVGenFormatColorHint.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatColorHint";
}

QVGenFormatColorHint* QVGenFormatColorHint::create() { return engine::autoreleased(new QVGenFormatColorHint()); }

int QVGenFormatColorHint::getX() const { return x_; }
int QVGenFormatColorHint::getY() const { return y_; }
int QVGenFormatColorHint::getColor() const { return color_; }

bool QVGenFormatColorHint::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute x = node.attribute("x");
    if (!x)
        return formatMissing(error, kSource, "fromXML", "x");
    pugi::xml_attribute y = node.attribute("y");
    if (!y)
        return formatMissing(error, kSource, "fromXML", "y");
    pugi::xml_attribute color = node.attribute("color");
    if (!color)
        return formatMissing(error, kSource, "fromXML", "color");
    // Only presence was checked: text that is not a number becomes 0, and negative values pass.
    x_ = x.as_int();
    y_ = y.as_int();
    color_ = color.as_int();
    return true;
}
