#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatHeader.h"

#include <pugixml.hpp>

// The record of a whole puzzle file: the header, and the family's data,
// which a family's record creates (null here).
class QVGenFormatPuzzle : public engine::Ref {
public:
    QVGenFormatPuzzle();
    // Autoreleased.
    static QVGenFormatPuzzle* create();

    // Null in the generic record; the family's data record otherwise.
    virtual QVGenFormatData* getData() const;
    // Never null.
    virtual QVGenFormatHeader* getHeader() const;

    // Reads the header from the root element (whose name is not examined).
    // Fails with "generic/format/QVGenFormatPuzzle::fromXML: header empty"
    // without one, or with the header's own text.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

protected:
    engine::RefPtr<QVGenFormatData> data_;

private:
    engine::RefPtr<QVGenFormatHeader> header_;
};
