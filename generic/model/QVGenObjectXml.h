#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

// An object that can read itself from and write itself into an XML element.
// No class of the core implements it; it is the way a family would turn a
// change's payload into its own object.
class QVGenObjectXmlInit {
public:
    virtual ~QVGenObjectXmlInit() = default;
    // False, with a text in `error`, when the element does not describe the
    // object.
    virtual bool initWithCoder(pugi::xml_node node, engine::String** error) = 0;
    virtual void encodeWithCoder(pugi::xml_node node) const = 0;
};

// The payload of a history entry: an XML document whose only top element is
// "object"; its attributes and child elements are the payload, which the
// history stores and writes back as it is.
class QVGenObjectXml : public engine::Ref {
public:
    // A copy of the node's attributes and child elements. Autoreleased.
    static QVGenObjectXml* create(pugi::xml_node node);
    // What the object's encoder writes. Autoreleased; null for null.
    static QVGenObjectXml* create(const QVGenObjectXmlInit* object);

    // Appends a copy of the payload's attributes and child elements to `node`.
    void copyToXmlNode(pugi::xml_node node) const;
    // Hands the "object" element to the object's decoder; true when it set no
    // error text.
    bool copyToObject(QVGenObjectXmlInit* object) const;
    // Appends a copy of every attribute of `source` to `destination`, then a
    // deep copy of every child element, in order.
    static void copyXmlNode(pugi::xml_node destination, pugi::xml_node source);

    pugi::xml_node getObjectNode() const { return document_.document_element(); }

private:
    QVGenObjectXml();
    pugi::xml_document document_;
};
