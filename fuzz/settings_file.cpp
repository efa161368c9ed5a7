// Feeds arbitrary bytes to the settings store as its "settings.xml", then
// changes a setting and flushes: the file written must be valid UTF-8 that
// parses, and read back it must give every setting the input gave (for the
// keys that stay themselves once written as UTF-8) and the one changed.
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"
#include "host/Utf8.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

const std::string& settingsPath()
{
    static const std::string path = [] {
        silenceHostLog();
        const std::string& directory = fuzzTemporaryDirectory("settings");
        engine::FileUtils::shared().setWritablePath(directory);
        return directory + "settings.xml";
    }();
    return path;
}

std::string readBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The entries as the store reads them (the last of a key wins), for the
// keys that written as UTF-8 stay as they are and meet no other key.
std::map<std::string, std::string> comparableEntries(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::map<std::string, int> spellings;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return values;
    for (pugi::xml_node entry : document.child("settings").children("entry"))
        values[entry.attribute("key").as_string()] = entry.attribute("value").as_string();
    for (const auto& [key, value] : values)
        ++spellings[host::toValidUtf8(key)];
    for (auto it = values.begin(); it != values.end();) {
        if (!host::isValidUtf8(it->first) || spellings[it->first] > 1)
            it = values.erase(it);
        else
            ++it;
    }
    return values;
}

constexpr const char* changedKey = "Fuzz-Changed";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = settingsPath();
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    engine::Settings& settings = engine::Settings::shared();
    settings.reset();
    std::map<std::string, std::string> entries =
        input.size() <= engine::FileUtils::maxReadBytes ? comparableEntries(input) : std::map<std::string, std::string>();
    std::map<std::string, std::pair<bool, int>> read;
    for (const auto& [key, value] : entries)
        read[key] = {settings.getBoolForKey(key, false), settings.getIntegerForKey(key, -7)};
    bool changed = !settings.getBoolForKey(changedKey, false);
    settings.setBoolForKey(changedKey, changed);
    if (!settings.flush())
        std::abort();

    std::string written = readBack(path);
    pugi::xml_document document;
    if (!host::isValidUtf8(written) || !document.load_buffer(written.data(), written.size()))
        std::abort();
    settings.reset();
    for (const auto& [key, values] : read) {
        if (key == changedKey)
            continue;
        // A key gone would answer the other default.
        if (settings.getBoolForKey(key, !values.first) != values.first ||
            settings.getIntegerForKey(key, -7) != values.second)
            std::abort();
    }
    if (settings.getBoolForKey(changedKey, !changed) != changed)
        std::abort();
    return 0;
}
