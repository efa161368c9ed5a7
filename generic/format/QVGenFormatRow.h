#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// One row of a grid: <row y="2">-1 3 -1 0</row>. Read cells are string
// objects (the tokens as written); a board that writes a save puts integer
// objects in instead. Both are written in decimal.
class QVGenFormatRow : public engine::Ref {
public:
    // An empty row: y -1, no cells.
    QVGenFormatRow();
    // A row whose cells are a copy of `cells` (the same objects); null gives
    // no cells.
    explicit QVGenFormatRow(const engine::Array* cells);
    // Autoreleased.
    static QVGenFormatRow* create();
    static QVGenFormatRow* create(const engine::Array* cells);

    // -1 until read or set; stays -1 when the element has no `y`.
    virtual int getY() const;
    virtual void setY(int y);
    // Never null.
    virtual engine::Array* getCells() const;
    // Keeps `cells` itself; null stands for no cells.
    virtual void setCells(engine::Array* cells);

    // Reads `y` and the cells: the text split at single spaces, empty pieces
    // dropped. Fails with "generic/format/QVGenFormatRow::fromXML: text()
    // empty" when the element has no text; `y` stays read.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Adds `y`, then the cells joined by single spaces as one text child.
    // Always true.
    virtual bool toXML(pugi::xml_node node) const;

    // How consumers read a cell: an integer object's value; a string read
    // like the standard string-to-integer conversion (leading blanks, an
    // optional sign, digits; anything else gives 0), except that a number
    // too large for 32 bits saturates instead of being undefined.
    static int cellIntValue(const engine::Ref* cell);

private:
    int y_ = -1;
    engine::RefPtr<engine::Array> cells_;
};
