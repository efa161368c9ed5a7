#include "generic/format/QVGenFormatRow.h"

#include "app/utils/QVAppUtils.h"
#include "engine/base/Integer.h"
#include "generic/format/QVGenFormatError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
const char* const kSource = "generic/format/QVGenFormatRow";
}

QVGenFormatRow::QVGenFormatRow() : cells_(engine::Array::create()) {}

QVGenFormatRow::QVGenFormatRow(const engine::Array* cells)
    : cells_(cells ? engine::Array::createWithArray(cells) : engine::Array::create())
{
}

QVGenFormatRow* QVGenFormatRow::create() { return engine::autoreleased(new QVGenFormatRow()); }

QVGenFormatRow* QVGenFormatRow::create(const engine::Array* cells)
{
    return engine::autoreleased(new QVGenFormatRow(cells));
}

int QVGenFormatRow::getY() const { return y_; }
void QVGenFormatRow::setY(int y) { y_ = y; }
engine::Array* QVGenFormatRow::getCells() const { return cells_; }

void QVGenFormatRow::setCells(engine::Array* cells) { cells_ = cells ? cells : engine::Array::create(); }

bool QVGenFormatRow::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute y = node.attribute("y");
    if (y)
        y_ = y.as_int();
    const char* text = node.text().get();
    if (text[0] == '\0')
        return formatMissing(error, kSource, "fromXML", "text()");
    cells_ = QVAppUtils::stringComponentsSeparatedByString(text, " ");
    return true;
}

bool QVGenFormatRow::toXML(pugi::xml_node node) const
{
    node.append_attribute("y").set_value(y_);
    engine::String* text = QVAppUtils::arrayComponentsJoinedByString(cells_, " ");
    node.append_child(pugi::node_pcdata).set_value(text->getCString());
    return true;
}

int QVGenFormatRow::cellIntValue(const engine::Ref* cell)
{
    if (auto* integer = dynamic_cast<const engine::Integer*>(cell))
        return integer->getValue();
    auto* string = dynamic_cast<const engine::String*>(cell);
    if (!string)
        return 0;
    errno = 0;
    long value = std::strtol(string->getCString(), nullptr, 10);
    if (value > INT_MAX || (errno == ERANGE && value > 0))
        return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0))
        return INT_MIN;
    return static_cast<int>(value);
}
