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

    // Reads every `row` child and puts it at the position its `y` numbers:
    // rows may come in any order, but their y values must number them 0 to
    // n-1, each once. No rows is a valid, empty grid. Fails with the row's
    // text for a row without text, and with
    // "generic/format/QVGenFormatGrid::fromXML: row empty" for a `y` that is
    // missing, negative, repeated or not below the number of rows; the grid
    // is then empty.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Numbers the rows from 0 in array order and appends one `row` child per
    // row. Always true.
    virtual bool toXML(pugi::xml_node node) const;

private:
    engine::RefPtr<engine::Array> rows_;
};
