/*
 * Reads a palette in two passes over the colour elements: one counts them, the other places each
 * by its id, so their order in the file does not matter. Only a complete set of slots is copied to
 * the array. The declared size is compared last, so a bad id is reported ahead of a wrong count.
 */
#include "generic/format/QVGenFormatPalette.h"

#include "generic/format/QVGenFormatError.h"

#include <vector>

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
    // Like grid rows: the ids must number the colours 0 to n-1, each once.
    int count = 0;
    for (pugi::xml_node child : node.children("color")) {
        (void)child;
        ++count;
    }
    std::vector<engine::RefPtr<QVGenFormatColor>> placed(static_cast<std::size_t>(count));
    for (pugi::xml_node child : node.children("color")) {
        QVGenFormatColor* color = QVGenFormatColor::create();
        if (!color->fromXML(child, error))
            return false;
        int id = color->getId();
        // With n colours, distinct ids below n must fill all n slots, so no null reaches the
        // array. Ids 2, 0, 1 pass; in 0, 0, 1 the second 0 finds its slot taken.
        if (id < 0 || id >= count || placed[static_cast<std::size_t>(id)])
            return formatMissing(error, kSource, "fromXML", "color");
        placed[static_cast<std::size_t>(id)] = color;
    }
    for (const auto& color : placed)
        colors_->addObject(color);
    // The array is already filled here, so this failure leaves the colours in it, while the
    // failures inside the loop leave it empty.
    if (colors_->count() != size_)
        return formatInvalid(error, kSource, "fromXML", "%d colors for size %d", colors_->count(), size_);
    return true;
}
