#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// The puzzle file's format version: <formatVersion major="1" minor="0"/>.
class QVGenFormatVersion : public engine::Ref {
public:
    QVGenFormatVersion() = default;
    // Autoreleased.
    static QVGenFormatVersion* create();

    // 0 until read; a value that is not a number reads as 0.
    virtual int getMajor() const;
    virtual int getMinor() const;

    // Needs both attributes. A null node (no formatVersion element) fails
    // like a missing `major`: "generic/format/QVGenFormatVersion::fromXML:
    // major empty" in `error` (autoreleased). What was read before stays.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    int major_ = 0;
    int minor_ = 0;
};
