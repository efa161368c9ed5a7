/*
 * Reads the generic header, then hands the data element to the family's data record, stopping at
 * the first failure.
 */
#include "family/format/QVDapploFormatPuzzle.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "QVDapploFormatPuzzle";
}

// Set before any read, so that fromXML reaches the family's reader through data_.
QVDapploFormatPuzzle::QVDapploFormatPuzzle() { data_ = QVDapploFormatData::create(); }

QVDapploFormatPuzzle* QVDapploFormatPuzzle::create() { return engine::autoreleased(new QVDapploFormatPuzzle()); }

bool QVDapploFormatPuzzle::fromXML(pugi::xml_node node, engine::String** error)
{
    if (!QVGenFormatPuzzle::fromXML(node, error))
        return false;
    pugi::xml_node data = node.child("data");
    if (!data)
        return formatMissing(error, kSource, "fromXML", "data");
    return data_->fromXML(data, error);
}
