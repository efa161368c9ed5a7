#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatDimensions.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

// The family-independent part of a puzzle's data element: the board size.
// A family derives from it and reads its own grids first.
class QVGenFormatData : public engine::Ref {
public:
    QVGenFormatData();
    // Autoreleased.
    static QVGenFormatData* create();

    // Never null.
    virtual QVGenFormatDimensions* getDimensions() const;

    // Reads `dimensions` from the data element; fails with
    // "generic/format/QVGenFormatData::fromXML: dimensions empty" without it.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

    // --- beyond the slot-ordered operations: what the hosts' tools tell of
    // any family's record (`dapplo info`).
    // The palette's colours in palette order, each 0xRRGGBB; none here.
    virtual std::vector<std::uint32_t> getPaletteRgbs() const;
    // How many cells carry a clue; 0 here.
    virtual int getClueCellsCount() const;

private:
    engine::RefPtr<QVGenFormatDimensions> dimensions_;
};
