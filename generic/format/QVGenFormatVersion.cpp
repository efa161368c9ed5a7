/*
 * Reads the two required version numbers, storing each as soon as it is found. A fresh record
 * given major="2" without a minor therefore fails holding 2 and 0, so the numbers count only after
 * a read that returned true.
 */
#include "generic/format/QVGenFormatVersion.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatVersion";
}

QVGenFormatVersion* QVGenFormatVersion::create() { return engine::autoreleased(new QVGenFormatVersion()); }

int QVGenFormatVersion::getMajor() const { return major_; }
int QVGenFormatVersion::getMinor() const { return minor_; }

bool QVGenFormatVersion::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute major = node.attribute("major");
    if (!major)
        return formatMissing(error, kSource, "fromXML", "major");
    major_ = major.as_int();
    pugi::xml_attribute minor = node.attribute("minor");
    if (!minor)
        return formatMissing(error, kSource, "fromXML", "minor");
    minor_ = minor.as_int();
    return true;
}
