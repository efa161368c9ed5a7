#include "generic/format/QVGenFormatGrid.h"

#include "generic/format/QVGenFormatError.h"

#include <vector>

namespace {
const char* const kSource = "generic/format/QVGenFormatGrid";
}

QVGenFormatGrid::QVGenFormatGrid() : rows_(engine::Array::create()) {}

QVGenFormatGrid* QVGenFormatGrid::create() { return engine::autoreleased(new QVGenFormatGrid()); }

engine::Array* QVGenFormatGrid::getRows() const { return rows_; }

bool QVGenFormatGrid::fromXML(pugi::xml_node node, engine::String** error)
{
    rows_->removeAllObjects();
    // Each row goes to the place its y numbers, so the y values must number
    // the rows 0 to n-1, each once, in any order. Anything else (a missing,
    // negative, repeated or too large y) names a place that does not exist.
    int count = 0;
    for (pugi::xml_node child : node.children("row")) {
        (void)child;
        ++count;
    }
    std::vector<engine::RefPtr<QVGenFormatRow>> placed(static_cast<std::size_t>(count));
    for (pugi::xml_node child : node.children("row")) {
        QVGenFormatRow* row = QVGenFormatRow::create();
        if (!row->fromXML(child, error))
            return false;
        int y = row->getY();
        if (y < 0 || y >= count || placed[static_cast<std::size_t>(y)])
            return formatMissing(error, kSource, "fromXML", "row");
        placed[static_cast<std::size_t>(y)] = row;
    }
    rows_->reserve(count);
    for (const auto& row : placed)
        rows_->addObject(row);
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
