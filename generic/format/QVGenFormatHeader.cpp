/*
 * Reads a puzzle header in three steps: plain texts, then the nested version and code records,
 * then the properties. Missing texts and properties fall back to defaults, while the version and
 * the code can fail the whole read. Difficulty and name are kept twice, in their own members and
 * among the general properties.
 */
#include "generic/format/QVGenFormatHeader.h"

#include "engine/base/Integer.h"
#include "generic/format/QVGenFormatDifficulty.h"


namespace {
// A missing child gives a null node, whose text reads as "", so the caller gets an empty string
// and not null.
engine::String* childText(pugi::xml_node node, const char* name)
{
    return engine::String::create(node.child(name).text().get());
}
} // namespace

QVGenFormatHeader::QVGenFormatHeader()
    : formatVersion_(QVGenFormatVersion::create()), code_(QVGenFormatCode::create()),
      properties_(engine::Dictionary::create())
{
}

QVGenFormatHeader* QVGenFormatHeader::create() { return engine::autoreleased(new QVGenFormatHeader()); }

engine::String* QVGenFormatHeader::getGuid() const { return guid_; }
engine::String* QVGenFormatHeader::getSerialNumber() const { return serialNumber_; }
engine::String* QVGenFormatHeader::getName() const { return name_; }
engine::String* QVGenFormatHeader::getBuilderVersion() const { return builderVersion_; }
engine::String* QVGenFormatHeader::getCreationDate() const { return creationDate_; }
QVGenFormatVersion* QVGenFormatHeader::getFormatVersion() const { return formatVersion_; }
QVGenFormatCode* QVGenFormatHeader::getCode() const { return code_; }
int QVGenFormatHeader::getDifficulty() const { return difficulty_; }
engine::Dictionary* QVGenFormatHeader::getProperties() const { return properties_; }

engine::String* QVGenFormatHeader::getDifficultyName() const
{
    // The value is used directly as an index into the names, where 0 holds "Not available". So 3
    // gives "Easy", while 0 and 8 give an empty string.
    if (difficulty_ < QVGenFormatDifficulty::getMinValue() || difficulty_ > QVGenFormatDifficulty::getMaxValue())
        return engine::String::create();
    return QVGenFormatDifficulty::getNames()->at<engine::String>(difficulty_);
}

bool QVGenFormatHeader::fromXML(pugi::xml_node node, engine::String** error)
{
    guid_ = childText(node, "guid");
    serialNumber_ = childText(node, "serialNumber");
    builderVersion_ = childText(node, "builderVersion");
    creationDate_ = childText(node, "creationDate");
    // The version is read before the code, so when both are incomplete the error speaks of the
    // version. Returning here keeps the earlier difficulty, name and properties, though the four
    // texts above are already new.
    if (!formatVersion_->fromXML(node.child("formatVersion"), error))
        return false;
    if (!code_->fromXML(node.child("code"), error))
        return false;

    pugi::xml_node properties = node.child("properties");
    // Without a properties element this searches a null node and finds nothing, which leads to
    // difficulty 0 and an empty name.
    pugi::xml_node difficulty = properties.find_child_by_attribute("numeric", "name", "difficulty");
    difficulty_ = difficulty ? difficulty.attribute("value").as_int() : 0;
    pugi::xml_node name = properties.find_child_by_attribute("text", "name", "name");
    name_ = engine::String::create(name.text().get());

    properties_->removeAllObjects();
    // The search above takes the first match, but here a later entry replaces an earlier one:
    // difficulties 3 and then 5 give 3 from getDifficulty and 5 in the dictionary.
    for (pugi::xml_node numeric : properties.children("numeric"))
        properties_->setObject(engine::Integer::create(numeric.attribute("value").as_int()),
                               numeric.attribute("name").value());
    for (pugi::xml_node text : properties.children("text"))
        properties_->setObject(engine::String::create(text.text().get()), text.attribute("name").value());
    return true;
}
