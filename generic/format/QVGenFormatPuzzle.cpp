/*
 * Reads a puzzle file's header into a header record made once in the constructor, and leaves data_
 * null for a derived record to fill.
 */
#include "generic/format/QVGenFormatPuzzle.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatPuzzle";
}

QVGenFormatPuzzle::QVGenFormatPuzzle() : header_(QVGenFormatHeader::create()) {}

QVGenFormatPuzzle* QVGenFormatPuzzle::create() { return engine::autoreleased(new QVGenFormatPuzzle()); }

QVGenFormatData* QVGenFormatPuzzle::getData() const { return data_; }
QVGenFormatHeader* QVGenFormatPuzzle::getHeader() const { return header_; }

bool QVGenFormatPuzzle::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_node header = node.child("header");
    if (!header)
        return formatMissing(error, kSource, "fromXML", "header");
    // Each read fills the same record, so a pointer from getHeader stays good across reads.
    return header_->fromXML(header, error);
}
