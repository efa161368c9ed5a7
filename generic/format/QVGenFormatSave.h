#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// The family-independent part of a save file: times, flags and the code of
// the puzzle it belongs to.
//
//   <ssavn:save xmlns:ssavn="...">
//     <header>
//       <time firstSave="..." lastSave="..." total="42"/>
//       <flags solved="false"/>
//       <code familyRef="..." variantRef="..." memberRef="..." serial="..."/>
//     </header>
//     <data>...</data>          (the family's part)
//   </ssavn:save>
class QVGenFormatSave : public engine::Ref {
public:
    // The save's root element and the namespace of our save schema, which
    // the document writes (a read examines neither).
    static constexpr const char* rootName = "ssavn:save";
    static constexpr const char* namespaceAttribute = "xmlns:ssavn";
    static constexpr const char* namespaceUri = "http://dapplo.example/xsd/puzzle/save";

    QVGenFormatSave() = default;
    // Autoreleased.
    static QVGenFormatSave* create();

    // Every string is null until read or set; a read sets "" for a missing
    // attribute. Setters keep the new string (null allowed).
    virtual engine::String* getFirstSave() const;
    virtual void setFirstSave(engine::String* value);
    virtual engine::String* getLastSave() const;
    virtual void setLastSave(engine::String* value);
    virtual engine::String* getFamilyRef() const;
    virtual void setFamilyRef(engine::String* value);
    virtual engine::String* getVariantRef() const;
    virtual void setVariantRef(engine::String* value);
    // Carried from save to save; nothing else sets it.
    virtual engine::String* getMemberRef() const;
    virtual void setMemberRef(engine::String* value);
    virtual engine::String* getSerial() const;
    virtual void setSerial(engine::String* value);
    // Play time in seconds.
    virtual int getTotal() const;
    virtual void setTotal(int total);
    virtual bool getSolved() const;
    virtual void setSolved(bool solved);

    // Reads the header from the save's root element. Fails with
    // "generic/format/QVGenFormatSave::fromXML: <element> empty" for a
    // missing header, time, flags or code element; attributes read before
    // stay set.
    virtual bool fromXML(pugi::xml_node node, engine::String** error);
    // Appends the header to the root element; null strings are written as
    // "". Always true.
    virtual bool toXML(pugi::xml_node node) const;
    // How many rows of cells the last fromXML read; -1 when it read no grid
    // (this record has none; the family's record reads one).
    virtual int getSavedRowsCount() const { return -1; }

private:
    engine::RefPtr<engine::String> firstSave_;
    engine::RefPtr<engine::String> lastSave_;
    engine::RefPtr<engine::String> familyRef_;
    engine::RefPtr<engine::String> variantRef_;
    engine::RefPtr<engine::String> memberRef_;
    engine::RefPtr<engine::String> serial_;
    int total_ = 0;
    bool solved_ = false;
};
