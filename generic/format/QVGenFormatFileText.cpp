#include "generic/format/QVGenFormatFileText.h"

#include "host/Utf8.h"

namespace {

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

} // namespace

std::string formatFileText(const pugi::xml_document& document)
{
    StringWriter writer;
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    // pugixml writes the bytes of names and values as it holds them, and a
    // value read from a broken file may hold any bytes: the file must still
    // be UTF-8 that a strict parser accepts.
    return host::toValidUtf8(writer.text);
}
