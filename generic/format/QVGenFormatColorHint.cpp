#include "generic/format/QVGenFormatColorHint.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatColorHint";

bool fail(engine::String** error, const char* part)
{
    if (error)
        *error = engine::String::createWithFormat("%s::%s: %s empty", kSource, "fromXML", part);
    return false;
}
} // namespace

QVGenFormatColorHint* QVGenFormatColorHint::create() { return engine::autoreleased(new QVGenFormatColorHint()); }

int QVGenFormatColorHint::getX() const { return x_; }
int QVGenFormatColorHint::getY() const { return y_; }
int QVGenFormatColorHint::getColor() const { return color_; }

bool QVGenFormatColorHint::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute x = node.attribute("x");
    if (!x)
        return fail(error, "x");
    pugi::xml_attribute y = node.attribute("y");
    if (!y)
        return fail(error, "y");
    pugi::xml_attribute color = node.attribute("color");
    if (!color)
        return fail(error, "color");
    x_ = x.as_int();
    y_ = y.as_int();
    color_ = color.as_int();
    return true;
}
