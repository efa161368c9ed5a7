/*
 * Keeps a payload in a document of its own, whose "object" element is made at construction so that
 * copies in and out have a node to work on.
 */
#include "generic/model/QVGenObjectXml.h"

QVGenObjectXml::QVGenObjectXml() { document_.append_child("object"); }

QVGenObjectXml* QVGenObjectXml::create(pugi::xml_node node)
{
    auto* payload = new QVGenObjectXml();
    copyXmlNode(payload->getObjectNode(), node);
    return engine::autoreleased(payload);
}

QVGenObjectXml* QVGenObjectXml::create(const QVGenObjectXmlInit* object)
{
    if (!object)
        return nullptr;
    auto* payload = new QVGenObjectXml();
    object->encodeWithCoder(payload->getObjectNode());
    return engine::autoreleased(payload);
}

void QVGenObjectXml::copyToXmlNode(pugi::xml_node node) const { copyXmlNode(node, getObjectNode()); }

bool QVGenObjectXml::copyToObject(QVGenObjectXmlInit* object) const
{
    if (!object)
        return false;
    engine::String* error = nullptr;
    object->initWithCoder(getObjectNode(), &error);
    return error == nullptr;
}

void QVGenObjectXml::copyXmlNode(pugi::xml_node destination, pugi::xml_node source)
{
    // A null node given to create thus yields an empty payload, not null.
    if (!destination || !source)
        return;
    // Appending never replaces: an attribute already on the destination stays first, and lookup by
    // name finds that one.
    for (pugi::xml_attribute attribute : source.attributes())
        destination.append_copy(attribute);
    for (pugi::xml_node child : source.children()) {
        // Text directly under the source is dropped; text inside a copied child stays.
        if (child.type() == pugi::node_element)
            destination.append_copy(child);
    }
}
