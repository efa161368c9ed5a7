/*
 * Reads and writes the pencil marks of one cell, with the index as an attribute and the marks as
 * space-separated text held as an array of tokens.
 */
#include "generic/format/QVGenFormatPencilMark.h"

#include "generic/utils/QVAppUtils.h"
#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatPencilMark";
}

QVGenFormatPencilMark::QVGenFormatPencilMark() : marks_(engine::Array::create()) {}

QVGenFormatPencilMark* QVGenFormatPencilMark::create() { return engine::autoreleased(new QVGenFormatPencilMark()); }

int QVGenFormatPencilMark::getIndex() const { return index_; }
void QVGenFormatPencilMark::setIndex(int index) { index_ = index; }
engine::Array* QVGenFormatPencilMark::getMarks() const { return marks_; }

bool QVGenFormatPencilMark::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute index = node.attribute("index");
    // Tested before either member is assigned, so a failed read leaves the earlier index and marks
    // in place.
    if (!index)
        return formatMissing(error, kSource, "fromXML", "index");
    index_ = index.as_int();
    // The held array is replaced, not refilled: a pointer taken from getMarks before a read no
    // longer leads to the record's marks.
    marks_ = QVAppUtils::stringComponentsSeparatedByString(node.text().get(), " ");
    return true;
}

bool QVGenFormatPencilMark::toXML(pugi::xml_node node) const
{
    node.append_attribute("index").set_value(index_);
    engine::String* text = QVAppUtils::arrayComponentsJoinedByString(marks_, " ");
    node.append_child(pugi::node_pcdata).set_value(text->getCString());
    return true;
}
