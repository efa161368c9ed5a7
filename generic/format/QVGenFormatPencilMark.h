#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// The small candidate marks a player pencilled into one cell:
// <mark index="14">2 5 7</mark>. Marks are string objects.
class QVGenFormatPencilMark : public engine::Ref {
public:
    // Nothing read yet: index -1, no marks.
    QVGenFormatPencilMark();
    // Autoreleased.
    static QVGenFormatPencilMark* create();

    virtual int getIndex() const;
    virtual void setIndex(int index);
    // Never null.
    virtual engine::Array* getMarks() const;

    // Needs `index`; the text (no marks when absent or blank) is optional.
    // False without `index`, with
    // "generic/format/QVGenFormatPencilMark::fromXML: index empty" in
    // `error` (autoreleased), and nothing read.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Adds `index` to `node`, then the marks as one text child joined by
    // single spaces. Always true.
    virtual bool toXML(pugi::xml_node node) const;

private:
    int index_ = -1;
    engine::RefPtr<engine::Array> marks_;
};
