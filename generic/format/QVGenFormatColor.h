#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <cstdint>
#include <pugixml.hpp>

// One palette colour: <color id="0" rgb="FF8800"/>.
class QVGenFormatColor : public engine::Ref {
public:
    QVGenFormatColor() = default;
    // Autoreleased.
    static QVGenFormatColor* create();

    // -1 until read.
    virtual int getId() const;
    // 0xRRGGBB; 0 until read.
    virtual std::uint32_t getRgb() const;

    // Needs `id` (decimal) and `rgb` (hexadecimal, an optional 0x prefix;
    // reading stops at the first other character). Fails with
    // "generic/format/QVGenFormatColor::fromXML: <attribute> empty".
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

    // The hexadecimal reading of `rgb`, kept in 32 bits.
    static std::uint32_t parseRgb(const char* text);

private:
    int id_ = -1;
    std::uint32_t rgb_ = 0;
};
