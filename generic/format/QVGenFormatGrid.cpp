#include "generic/format/QVGenFormatGrid.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatGrid";
}

QVGenFormatGrid::QVGenFormatGrid() : rows_(engine::Array::create()) {}

QVGenFormatGrid* QVGenFormatGrid::create() { return engine::autoreleased(new QVGenFormatGrid()); }

engine::Array* QVGenFormatGrid::getRows() const { return rows_; }

bool QVGenFormatGrid::fromXML(pugi::xml_node node, engine::String** error)
{
    rows_->removeAllObjects();
    for (pugi::xml_node child : node.children("row")) {
        QVGenFormatRow* row = QVGenFormatRow::create();
        if (!row->fromXML(child, error))
            return false;
        if (row->getY() < 0 || row->getY() > rows_->count())
            return formatMissing(error, kSource, "fromXML", "row");
        rows_->insertObject(row, row->getY());
    }
    return true;
}

bool QVGenFormatGrid::toXML(pugi::xml_node node) const
{
    int y = 0;
    for (const auto& object : *rows_) {
        auto* row = dynamic_cast<QVGenFormatRow*>(object.get());
        if (!row)
            continue;
        row->setY(y++);
        row->toXML(node.append_child("row"));
    }
    return true;
}
