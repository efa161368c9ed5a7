#include "generic/format/QVGenFormatRow.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Integer.h"
#include "generic/format/QVGenFormatError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
const char* const kSource = "generic/format/QVGenFormatRow";

// "-1" to "9", the tokens of nearly every cell of every grid, as shared
// objects that live as long as the process (strings are immutable), so that
// a grid of a million cells holds pointers to eleven strings instead of a
// million of its own. Index = value + 1.
const std::array<engine::String*, 11>& sharedTokens()
{
    static const std::array<engine::String*, 11> shared = [] {
        std::array<engine::String*, 11> made{};
        for (int value = -1; value <= 9; ++value) {
            engine::String* text = engine::String::create(std::to_string(value));
            text->retain();
            text->markProcessLifetime();
            made[static_cast<std::size_t>(value + 1)] = text;
        }
        return made;
    }();
    return shared;
}

// The string object of one cell's token: a shared one for "-1" to "9", a
// new autoreleased string for any other token.
engine::String* cellToken(std::string_view token)
{
    const std::array<engine::String*, 11>& shared = sharedTokens();
    if (token.size() == 1 && token[0] >= '0' && token[0] <= '9')
        return shared[static_cast<std::size_t>(token[0] - '0' + 1)];
    if (token == "-1")
        return shared[0];
    return engine::String::create(token);
}

// The tokens of a row's text, split at single spaces with the empty pieces
// dropped, as QVAppUtils::stringComponentsSeparatedByString splits it.
engine::Array* cellTokens(std::string_view text)
{
    auto pieces = std::count(text.begin(), text.end(), ' ') + 1;
    engine::Array* cells = engine::Array::createWithCapacity(static_cast<int>(pieces));
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        std::string_view token = text.substr(0, space);
        if (!token.empty())
            cells->addObject(cellToken(token));
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    return cells;
}
} // namespace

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
    cells_ = cellTokens(text);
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
    // The shared tokens first: nearly every cell of a grid read from a file
    // is one, and a pointer comparison is cheaper than parsing it again.
    const std::array<engine::String*, 11>& shared = sharedTokens();
    for (std::size_t i = 0; i < shared.size(); ++i)
        if (cell == shared[i])
            return static_cast<int>(i) - 1;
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
