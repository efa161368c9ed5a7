/*
 * Converts a path between its XML element and a record of two numbers and a list of cell tokens.
 * Reading and writing share the attribute names and the single-space separator, and must keep them
 * in step for a written path to be read back.
 */
#include "generic/format/QVGenFormatPath.h"

#include "generic/utils/QVAppUtils.h"
#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatPath";
}

QVGenFormatPath::QVGenFormatPath() : cells_(engine::Array::create()) {}

QVGenFormatPath* QVGenFormatPath::create() { return engine::autoreleased(new QVGenFormatPath()); }

int QVGenFormatPath::getId() const { return id_; }
void QVGenFormatPath::setId(int id) { id_ = id; }
int QVGenFormatPath::getColorId() const { return colorId_; }
void QVGenFormatPath::setColorId(int colorId) { colorId_ = colorId; }
engine::Array* QVGenFormatPath::getCells() const { return cells_; }

void QVGenFormatPath::setCells(engine::Array* cells)
{
    // Callers rely on getCells never being null.
    cells_ = cells ? cells : engine::Array::create();
}

bool QVGenFormatPath::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute color = node.attribute("color");
    if (!color)
        return formatMissing(error, kSource, "fromXML", "color");
    colorId_ = color.as_int();
    pugi::xml_attribute id = node.attribute("id");
    // Unlike the colour, the id is optional. The -1 is written out as id="-1" and reads back as
    // the same value.
    id_ = id ? id.as_int() : -1;
    // A path may be empty: no text simply means no cells.
    cells_ = QVAppUtils::stringComponentsSeparatedByString(node.text().get(), " ");
    return true;
}

bool QVGenFormatPath::toXML(pugi::xml_node node) const
{
    // Attributes and text are appended, not replaced, so the node should be a fresh one; a second
    // call on it would add them again.
    node.append_attribute("color").set_value(colorId_);
    node.append_attribute("id").set_value(id_);
    engine::String* text = QVAppUtils::arrayComponentsJoinedByString(cells_, " ");
    node.append_child(pugi::node_pcdata).set_value(text->getCString());
    return true;
}
