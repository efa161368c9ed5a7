#include "generic/format/QVGenFormatPalette.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatPalette";
}

QVGenFormatPalette::QVGenFormatPalette() : colors_(engine::Array::create()) {}

QVGenFormatPalette* QVGenFormatPalette::create() { return engine::autoreleased(new QVGenFormatPalette()); }

int QVGenFormatPalette::getSize() const { return size_; }
engine::Array* QVGenFormatPalette::getColors() const { return colors_; }

bool QVGenFormatPalette::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute size = node.attribute("size");
    if (!size)
        return formatMissing(error, kSource, "fromXML", "size");
    size_ = size.as_int();
    colors_->removeAllObjects();
    for (pugi::xml_node child : node.children("color")) {
        QVGenFormatColor* color = QVGenFormatColor::create();
        if (!color->fromXML(child, error))
            return false;
        if (color->getId() < 0 || color->getId() > colors_->count())
            return formatMissing(error, kSource, "fromXML", "color");
        colors_->insertObject(color, color->getId());
    }
    if (colors_->count() != size_)
        return formatInvalid(error, kSource, "fromXML", "%d colors for size %d", colors_->count(), size_);
    return true;
}
