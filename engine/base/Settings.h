#pragma once

#include <map>
#include <string>

namespace engine {

// The player's settings: values by key, kept in "settings.xml" under the
// writable path. The file is read on first use (and again after the writable
// path changed); writes stay in memory until flush.
class Settings {
public:
    static Settings& shared();

    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    // Writes the file atomically; false (and the old file kept) on failure.
    bool flush();

    // Forgets what was read, so the next access reads the file again.
    void reset();

private:
    void load();
    std::map<std::string, std::string> values_;
    std::string loadedFrom_;
    bool loaded_ = false;
};

} // namespace engine
