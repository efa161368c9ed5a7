#pragma once

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatVersion.h"

#include <pugixml.hpp>

// The puzzle file's header: identity, version, difficulty and free
// properties.
//
//   <header>
//     <guid>...</guid> <serialNumber>...</serialNumber>
//     <builderVersion>...</builderVersion> <creationDate>...</creationDate>
//     <formatVersion major="1" minor="0"/>
//     <code family="..." variant="..." model="..."/>
//     <properties>
//       <numeric name="difficulty" value="3"/> <text name="name">...</text>
//     </properties>
//   </header>
class QVGenFormatHeader : public engine::Ref {
public:
    QVGenFormatHeader();
    // Autoreleased.
    static QVGenFormatHeader* create();

    // Null until read; "" when the file lacks the element.
    virtual engine::String* getGuid() const;
    virtual engine::String* getSerialNumber() const;
    // The first text property named "name"; "" when there is none.
    virtual engine::String* getName() const;
    virtual engine::String* getBuilderVersion() const;
    virtual engine::String* getCreationDate() const;
    // Never null.
    virtual QVGenFormatVersion* getFormatVersion() const;
    virtual QVGenFormatCode* getCode() const;
    // The first numeric property named "difficulty"; 0 when there is none.
    virtual int getDifficulty() const;
    // Numeric properties as integer objects, then text properties as string
    // objects, by name; a later property replaces an earlier one of the same
    // name. Never null.
    virtual engine::Dictionary* getProperties() const;
    // The name of the difficulty when it lies from 1 to 7, else a new empty
    // string (so never "Not available"). Autoreleased or shared; do not
    // keep without retaining.
    virtual engine::String* getDifficultyName() const;

    // Reads the header element. Fails (with the version's or the code's
    // text) when the format version or the code is incomplete; what was read
    // before stays.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);

private:
    engine::RefPtr<engine::String> guid_;
    engine::RefPtr<engine::String> serialNumber_;
    engine::RefPtr<engine::String> name_;
    engine::RefPtr<engine::String> builderVersion_;
    engine::RefPtr<engine::String> creationDate_;
    engine::RefPtr<QVGenFormatVersion> formatVersion_;
    engine::RefPtr<QVGenFormatCode> code_;
    int difficulty_ = 0;
    engine::RefPtr<engine::Dictionary> properties_;
};
