/*
 * Fills three strings from the attributes of one element and stops at the first that is absent.
 * Each string is stored before the next attribute is looked up, so a read that lacks only `model`
 * has already replaced the other two.
 */
#include "generic/format/QVGenFormatCode.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatCode";
}

QVGenFormatCode* QVGenFormatCode::create() { return engine::autoreleased(new QVGenFormatCode()); }

engine::String* QVGenFormatCode::getFamily() const { return family_; }
engine::String* QVGenFormatCode::getVariant() const { return variant_; }
engine::String* QVGenFormatCode::getModel() const { return model_; }

bool QVGenFormatCode::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute family = node.attribute("family");
    // The test is for presence, not content: family="" passes and stores an empty string.
    if (!family)
        return formatMissing(error, kSource, "fromXML", "family");
    family_ = engine::String::create(family.value());
    pugi::xml_attribute variant = node.attribute("variant");
    if (!variant)
        return formatMissing(error, kSource, "fromXML", "variant");
    variant_ = engine::String::create(variant.value());
    pugi::xml_attribute model = node.attribute("model");
    if (!model)
        return formatMissing(error, kSource, "fromXML", "model");
    model_ = engine::String::create(model.value());
    return true;
}
