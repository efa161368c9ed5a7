#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// The puzzle's identity code: <code family="..." variant="..." model="..."/>.
class QVGenFormatCode : public engine::Ref {
public:
    QVGenFormatCode() = default;
    // Autoreleased.
    static QVGenFormatCode* create();

    // Null until read.
    virtual engine::String* getFamily() const;
    virtual engine::String* getVariant() const;
    virtual engine::String* getModel() const;

    // Needs `family`, `variant` and `model`, read in that order. A null node
    // (no code element) fails like a missing `family`. The failure text is
    // "generic/format/QVGenFormatCode::fromXML: <attribute> empty"
    // (autoreleased); what was read before stays.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    engine::RefPtr<engine::String> family_;
    engine::RefPtr<engine::String> variant_;
    engine::RefPtr<engine::String> model_;
};
