/*
 * Converts between an element's path children and an array of path records. Each record parses and
 * writes its own element; this code keeps the order and stops at the first failed read.
 */
#include "generic/format/QVGenFormatPathGroup.h"

#include "generic/format/QVGenFormatPath.h"

QVGenFormatPathGroup::QVGenFormatPathGroup() : paths_(engine::Array::create()) {}

QVGenFormatPathGroup* QVGenFormatPathGroup::create() { return engine::autoreleased(new QVGenFormatPathGroup()); }

engine::Array* QVGenFormatPathGroup::getPaths() const { return paths_; }

bool QVGenFormatPathGroup::fromXML(pugi::xml_node node, engine::String** error)
{
    paths_->removeAllObjects();
    for (pugi::xml_node child : node.children("path")) {
        QVGenFormatPath* path = QVGenFormatPath::create();
        if (!path->fromXML(child, error))
            return false;
        paths_->addObject(path);
    }
    return true;
}

bool QVGenFormatPathGroup::toXML(pugi::xml_node node) const
{
    for (const auto& object : *paths_) {
        // The array from getPaths can be changed by its holder, so an entry of another type is
        // skipped instead of being written.
        if (auto* path = dynamic_cast<QVGenFormatPath*>(object.get()))
            path->toXML(node.append_child("path"));
    }
    return true;
}
