/*
 * Keeps settings as text in a map that mirrors an XML file. Getters, setters and flush() start
 * with load(), which reads the file only if nothing is loaded or the path has changed. Setters
 * then alter just the map, and flush() writes all of it out.
 */
#include "engine/base/Settings.h"

#include "engine/base/FileUtils.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

std::string settingsPath() { return FileUtils::shared().getWritablePath() + "settings.xml"; }

// The engine's own lines carry the engine's tag: it knows nothing of the
// family whose name tags the game's lines.
constexpr const char* logTag = "engine";

} // namespace

Settings& Settings::shared()
{
    // Never destroyed: objects that live as long as the process may still
    // call in from their destructors at exit.
    static auto* settings = new Settings();
    return *settings;
}

// Values set since the last flush are lost too, as the map is their only copy.
void Settings::reset()
{
    values_.clear();
    loaded_ = false;
}

void Settings::load()
{
    std::string path = settingsPath();
    // A changed path falls through: the old path's values, unflushed ones included, are dropped
    // before the new file is read.
    if (loaded_ && loadedFrom_ == path)
        return;
    values_.clear();
    // Set before the read, so a missing or broken file is not tried again on every access.
    loaded_ = true;
    loadedFrom_ = path;
    FileReadResult read = FileUtils::shared().readDataFile(path);
    if (read.status == FileStatus::missing)
        return;
    // Every setting then has its default; the next flush writes a sound file.
    if (!read) {
        host::log(host::LogPriority::Warn, logTag, "Settings: %s not read (%s): defaults are used", path.c_str(),
                  read.error.c_str());
        return;
    }
    pugi::xml_document document;
    if (pugi::xml_parse_result result = document.load_buffer(read.contents.data(), read.contents.size()); !result) {
        host::log(host::LogPriority::Warn, logTag, "Settings: %s is broken (%s at byte %lld): defaults are used",
                  path.c_str(), result.description(), static_cast<long long>(result.offset));
        return;
    }
    // If a key occurs twice, the last entry wins.
    for (pugi::xml_node entry : document.child("settings").children("entry"))
        values_[entry.attribute("key").as_string()] = entry.attribute("value").as_string();
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue)
{
    load();
    auto it = values_.find(key);
    // Only the exact text "true" is true: a stored "1" gives false, not the default.
    return it == values_.end() ? defaultValue : it->second == "true";
}

void Settings::setBoolForKey(const std::string& key, bool value)
{
    load();
    values_[key] = value ? "true" : "false";
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue)
{
    load();
    auto it = values_.find(key);
    // The default covers an absent key only: a stored "abc" gives 0, and "12px" gives 12.
    return it == values_.end() ? defaultValue : std::atoi(it->second.c_str());
}

void Settings::setIntegerForKey(const std::string& key, int value)
{
    load();
    values_[key] = std::to_string(value);
}

bool Settings::flush()
{
    // Without this, a flush before any other access would replace the stored settings with an
    // empty root.
    load();
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("settings");
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = value.c_str();
    }
    std::ostringstream out;
    document.save(out, "\t");
    FileWriteResult written = FileUtils::shared().writeDataFile(settingsPath(), host::toValidUtf8(out.str()));
    if (!written)
        host::log(host::LogPriority::Error, logTag, "Settings: %s write error: %s", settingsPath().c_str(),
                  written.error.c_str());
    return static_cast<bool>(written);
}

} // namespace engine
