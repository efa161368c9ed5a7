#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatColor.h"

#include <pugixml.hpp>

// The colours of a puzzle: <palette size="2"><color id="0" .../>...</palette>.
class QVGenFormatPalette : public engine::Ref {
public:
    QVGenFormatPalette();
    // Autoreleased.
    static QVGenFormatPalette* create();

    // The declared count; 0 until read.
    virtual int getSize() const;
    // QVGenFormatColor objects, position = colour id. Never null.
    virtual engine::Array* getColors() const;

    // Reads `size`, then each colour, put at the position its id numbers
    // (the ids must number the colours 0 to n-1, each once, in any order).
    // Fails with
    //  - "generic/format/QVGenFormatPalette::fromXML: size empty" without
    //    `size`, or the colour's own text for an incomplete colour;
    //  - "...: color empty" for an id that names no position (negative,
    //    repeated, or not below the number of colours): such a colour is not
    //    guessed at;
    //  - "...: 2 colors for size 3" when the count differs from `size`.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    int size_ = 0;
    engine::RefPtr<engine::Array> colors_;
};
