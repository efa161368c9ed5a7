#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatRow.h"

#include <pugixml.hpp>

// A grid of cells as rows: the puzzle's clue and solution grids and the
// save's cell values.
class QVGenFormatGrid : public engine::Ref {
public:
    QVGenFormatGrid();
    // Autoreleased.
    static QVGenFormatGrid* create();

    // QVGenFormatRow objects, position = row number. Never null.
    virtual engine::Array* getRows() const;

    // Reads every `row` child in document order and inserts it at the
    // position its `y` names, so rows may come in any order as long as each
    // names a place that exists (0 up to the rows read so far). No rows is a
    // valid, empty grid. Fails with the row's text for a row without text,
    // and with "generic/format/QVGenFormatGrid::fromXML: row empty" for a
    // `y` that is missing, negative or beyond the rows read so far.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Numbers the rows from 0 in array order and appends one `row` child per
    // row. Always true.
    virtual bool toXML(pugi::xml_node node) const;

private:
    engine::RefPtr<engine::Array> rows_;
};
