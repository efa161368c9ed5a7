#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// A block of cells with a type and a sum, as puzzle files of sum-based
// families carry them: <block type="cage" sum="12" x="3" y="1">4 5 13</block>.
// The cells are the element's space-separated tokens, kept as string objects.
class QVGenFormatBlock : public engine::Ref {
public:
    // Nothing read yet: null type and cells, -1 elsewhere.
    QVGenFormatBlock() = default;
    // Autoreleased.
    static QVGenFormatBlock* create();

    // Null until read.
    virtual engine::String* getType() const;
    // `sum`, else `value`, else -1.
    virtual int getSum() const;
    virtual int getX() const;
    virtual int getY() const;
    // Null until read; string objects otherwise (possibly none).
    virtual engine::Array* getCells() const;

    // Reads the element's attributes and text. False when `type` or the text
    // is missing, with "generic/format/QVGenFormatBlock::fromXML: <part>
    // empty" in `error` (autoreleased); what was read before stays.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    engine::RefPtr<engine::String> type_;
    int sum_ = -1;
    int x_ = -1;
    int y_ = -1;
    engine::RefPtr<engine::Array> cells_;
};
