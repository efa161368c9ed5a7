/*
 * Turns one block element into a record: attributes become a string and three integers, and the
 * text becomes an array of tokens. Members are assigned as parsing goes on, so a failure at the
 * text leaves the new type, sum and position beside the earlier cells.
 */
#include "generic/format/QVGenFormatBlock.h"

#include "generic/utils/QVAppUtils.h"
#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatBlock";
}

QVGenFormatBlock* QVGenFormatBlock::create() { return engine::autoreleased(new QVGenFormatBlock()); }

engine::String* QVGenFormatBlock::getType() const { return type_; }
int QVGenFormatBlock::getSum() const { return sum_; }
int QVGenFormatBlock::getX() const { return x_; }
int QVGenFormatBlock::getY() const { return y_; }
engine::Array* QVGenFormatBlock::getCells() const { return cells_; }

bool QVGenFormatBlock::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute type = node.attribute("type");
    if (!type)
        return formatMissing(error, kSource, "fromXML", "type");
    type_ = engine::String::create(type.value());

    // Older files call the sum `value`; a file that has both means `sum`.
    pugi::xml_attribute sum = node.attribute("sum");
    if (!sum)
        sum = node.attribute("value");
    // -1 stands for an absent attribute only; one that is present but not a number reads as 0.
    sum_ = sum ? sum.as_int() : -1;
    pugi::xml_attribute x = node.attribute("x");
    x_ = x ? x.as_int() : -1;
    pugi::xml_attribute y = node.attribute("y");
    y_ = y ? y.as_int() : -1;

    pugi::xml_text text = node.text();
    // The first test catches an element with no text, the second a text of no characters.
    if (!text || text.get()[0] == '\0')
        return formatMissing(error, kSource, "fromXML", "text()");
    cells_ = QVAppUtils::stringComponentsSeparatedByString(text.get(), " ");
    return true;
}
