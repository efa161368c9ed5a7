#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// A path of cells drawn in one colour: <path color="2" id="7">3 4 12</path>.
// Read cells are string objects; a family that builds a path in code may
// store integer objects instead (both are written in decimal).
class QVGenFormatPath : public engine::Ref {
public:
    // Nothing read yet: id and colour id -1, no cells.
    QVGenFormatPath();
    // Autoreleased.
    static QVGenFormatPath* create();

    virtual int getId() const;
    virtual void setId(int id);
    virtual int getColorId() const;
    virtual void setColorId(int colorId);
    // Never null.
    virtual engine::Array* getCells() const;
    // Keeps `cells` itself (not a copy); null stands for no cells.
    virtual void setCells(engine::Array* cells);

    // Needs `color`; `id` (-1 when absent) and the text (no cells when
    // absent or blank) are optional. False without `color`, with
    // "generic/format/QVGenFormatPath::fromXML: color empty" in `error`
    // (autoreleased), and nothing read.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Adds `color` and `id` to `node`, then the cells as one text child
    // joined by single spaces. Always true.
    virtual bool toXML(pugi::xml_node node) const;

private:
    int id_ = -1;
    int colorId_ = -1;
    engine::RefPtr<engine::Array> cells_;
};
