/*
 * Moves the general part of a save between XML and a record of strings, a play time and a solved
 * flag. A read goes through the time, flags and code elements in that order and stores each one's
 * attributes before it looks for the next. Only missing elements make a read fail; missing
 * attributes fall back to defaults. A write produces the same elements in the same order, so its
 * result can be read back.
 */
#include "generic/format/QVGenFormatSave.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatSave";

// A missing attribute is a null handle whose value is "", so after a read a missing attribute and
// an empty one look the same.
engine::String* attributeText(pugi::xml_node node, const char* name)
{
    return engine::String::create(node.attribute(name).value());
}

// Lets toXML write strings that were never set without a null test at each attribute.
const char* textOf(const engine::String* string) { return string ? string->getCString() : ""; }
} // namespace

QVGenFormatSave* QVGenFormatSave::create() { return engine::autoreleased(new QVGenFormatSave()); }

engine::String* QVGenFormatSave::getFirstSave() const { return firstSave_; }
void QVGenFormatSave::setFirstSave(engine::String* value) { firstSave_ = value; }
engine::String* QVGenFormatSave::getLastSave() const { return lastSave_; }
void QVGenFormatSave::setLastSave(engine::String* value) { lastSave_ = value; }
engine::String* QVGenFormatSave::getFamilyRef() const { return familyRef_; }
void QVGenFormatSave::setFamilyRef(engine::String* value) { familyRef_ = value; }
engine::String* QVGenFormatSave::getVariantRef() const { return variantRef_; }
void QVGenFormatSave::setVariantRef(engine::String* value) { variantRef_ = value; }
engine::String* QVGenFormatSave::getMemberRef() const { return memberRef_; }
void QVGenFormatSave::setMemberRef(engine::String* value) { memberRef_ = value; }
engine::String* QVGenFormatSave::getSerial() const { return serial_; }
void QVGenFormatSave::setSerial(engine::String* value) { serial_ = value; }
int QVGenFormatSave::getTotal() const { return total_; }
void QVGenFormatSave::setTotal(int total) { total_ = total; }
bool QVGenFormatSave::getSolved() const { return solved_; }
void QVGenFormatSave::setSolved(bool solved) { solved_ = solved; }

bool QVGenFormatSave::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_node header = node.child("header");
    if (!header)
        return formatMissing(error, kSource, "fromXML", "header");

    pugi::xml_node time = header.child("time");
    if (!time)
        return formatMissing(error, kSource, "fromXML", "time");
    firstSave_ = attributeText(time, "firstSave");
    lastSave_ = attributeText(time, "lastSave");
    // A missing or non-numeric total gives 0, which QVGenModelBoard::update takes to mean that no
    // play time was saved yet.
    total_ = time.attribute("total").as_int();

    pugi::xml_node flags = header.child("flags");
    // Failing here comes after the times were replaced, so the record then holds the new times
    // beside the earlier solved flag and code.
    if (!flags)
        return formatMissing(error, kSource, "fromXML", "flags");
    // pugixml judges by the first character: 1, t, T, y and Y give true, anything else or a
    // missing attribute gives false.
    solved_ = flags.attribute("solved").as_bool();

    pugi::xml_node code = header.child("code");
    if (!code)
        return formatMissing(error, kSource, "fromXML", "code");
    familyRef_ = attributeText(code, "familyRef");
    variantRef_ = attributeText(code, "variantRef");
    memberRef_ = attributeText(code, "memberRef");
    serial_ = attributeText(code, "serial");
    return true;
}

bool QVGenFormatSave::toXML(pugi::xml_node node) const
{
    pugi::xml_node header = node.append_child("header");
    pugi::xml_node time = header.append_child("time");
    time.append_attribute("firstSave").set_value(textOf(firstSave_));
    time.append_attribute("lastSave").set_value(textOf(lastSave_));
    time.append_attribute("total").set_value(total_);
    header.append_child("flags").append_attribute("solved").set_value(solved_ ? "true" : "false");
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("familyRef").set_value(textOf(familyRef_));
    code.append_attribute("variantRef").set_value(textOf(variantRef_));
    code.append_attribute("memberRef").set_value(textOf(memberRef_));
    code.append_attribute("serial").set_value(textOf(serial_));
    return true;
}
