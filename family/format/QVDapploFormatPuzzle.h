#pragma once

#include "family/format/QVDapploFormatData.h"
#include "generic/format/QVGenFormatPuzzle.h"

// The record of a Dapplo puzzle file: the generic header, then the family's
// data element (a QVDapploFormatData, created with the record).
class QVDapploFormatPuzzle : public QVGenFormatPuzzle {
public:
    QVDapploFormatPuzzle();
    // Autoreleased.
    static QVDapploFormatPuzzle* create();

    // The header, then `data`: fails with "QVDapploFormatPuzzle::fromXML:
    // data empty" without it, or with the failing record's text.
    bool fromXML(pugi::xml_node node, engine::String** error) override;
};
