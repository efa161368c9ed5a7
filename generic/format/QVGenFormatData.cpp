/*
 * Holds the board size and gives neutral answers to the palette and clue queries, which a family
 * can override. Reading only finds the child element; the checks on its attributes and their error
 * texts come from the dimensions record.
 */
#include "generic/format/QVGenFormatData.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatData";
}

QVGenFormatData::QVGenFormatData() : dimensions_(QVGenFormatDimensions::create()) {}

QVGenFormatData* QVGenFormatData::create() { return engine::autoreleased(new QVGenFormatData()); }

QVGenFormatDimensions* QVGenFormatData::getDimensions() const { return dimensions_; }

bool QVGenFormatData::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_node dimensions = node.child("dimensions");
    if (!dimensions)
        return formatMissing(error, kSource, "fromXML", "dimensions");
    // The same object is refilled, not replaced.
    return dimensions_->fromXML(dimensions, error);
}

std::vector<std::uint32_t> QVGenFormatData::getPaletteRgbs() const { return {}; }

int QVGenFormatData::getClueCellsCount() const { return 0; }
