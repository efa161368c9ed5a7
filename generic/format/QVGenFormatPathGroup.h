#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

class QVGenFormatPath;

// The paths of one element, in document order:
// <paths><path color="1">0 1 2</path><path color="2">5 6</path></paths>.
class QVGenFormatPathGroup : public engine::Ref {
public:
    // No paths.
    QVGenFormatPathGroup();
    // Autoreleased.
    static QVGenFormatPathGroup* create();

    // Array of QVGenFormatPath; never null.
    virtual engine::Array* getPaths() const;

    // Forgets the paths held, then reads every `path` child in order. The
    // first path that fails ends the read with false and its error text;
    // the paths read before it stay, the failing one is not kept.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Appends one `path` child per path, in order. Always true.
    virtual bool toXML(pugi::xml_node node) const;

private:
    engine::RefPtr<engine::Array> paths_;
};
