/*
 * Splits and joins text, builds the directory path of a puzzle after checking its parts, and
 * answers device questions by calling static methods of the host. Host answers go through one
 * process-wide cache whose starting values mean "not known yet", so a question whose method was
 * missing is put to the host again on the next call. The family name serves twice, as a part of
 * the puzzle path and as the log tag. The cache is filled without a lock, so calls must not
 * overlap on several threads.
 */
#include "generic/utils/QVAppUtils.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "host/HostBridge.h"
#include "host/Log.h"

#include <algorithm>

const char* const HOST_CLASS_APP_UTILS = "com/quorvelpuzzles/generic/GenAppUtils";
const char* const HOST_CLASS_PUZZLE_ACTIVITY = "com/quorvelpuzzles/generic/GenPuzzleActivity";
const char* const HOST_CLASS_NATIVE_BITMAP = "com/quorvelpuzzles/generic/GenNativeBitmap";

namespace {

// Process-wide caches; none is refreshed once set.
struct Cache {
    int deviceType = -1; // -1 unknown, 0 phone, 1 tablet
    engine::RefPtr<engine::String> familyName;
    float deviceDensity = 0;
    engine::Size deviceSize;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// Used only while the family name itself cannot be had from the host.
constexpr const char* fallbackLogTag = "dapplo";

// Not for use in getFamilyName: the tag comes from getLogTag, which calls getFamilyName, so a
// missing family name method would recurse without end. That function logs with fallbackLogTag
// instead.
void logMissing(const char* method)
{
    host::log(host::LogPriority::Error, QVAppUtils::getLogTag(), "%s/%s() not found", HOST_CLASS_APP_UTILS, method);
}

} // namespace

// Walks a view along the text and copies out only the pieces between matches. With a space as
// separator, "a  b" gives "a", then a match at 0 that adds nothing, then the remainder "b".
engine::Array* QVAppUtils::stringComponentsSeparatedByString(std::string_view text, std::string_view separator)
{
    engine::Array* components = engine::Array::create();
    // An empty separator matches at 0 every time, so the loop below would eat the text one
    // character at a time and run past its end. The whole text becomes the single component
    // instead.
    if (separator.empty()) {
        if (!text.empty())
            components->addObject(engine::String::create(text));
        return components;
    }
    // The cut after a match skips exactly one character: separators are one
    // character long (every caller passes a single space).
    std::string_view rest = text;
    for (std::size_t found = rest.find(separator); found != std::string_view::npos; found = rest.find(separator)) {
        if (found != 0)
            components->addObject(engine::String::create(rest.substr(0, found)));
        rest.remove_prefix(found + 1);
    }
    if (!rest.empty())
        components->addObject(engine::String::create(rest));
    return components;
}

engine::Array* QVAppUtils::stringComponentsSeparatedByString(const engine::String* text, std::string_view separator)
{
    // Null text is treated as empty text and gives an empty array, not a null one.
    return stringComponentsSeparatedByString(text ? std::string_view(text->str()) : std::string_view(), separator);
}

engine::String* QVAppUtils::arrayComponentsJoinedByString(const engine::Array* array, std::string_view separator)
{
    std::string joined;
    if (array) {
        // A flag is needed because testing joined for emptiness would lose a separator after an
        // empty first string: "" and "a" joined with "," must give ",a".
        bool first = true;
        for (const auto& object : *array) {
            std::string piece;
            if (auto* string = dynamic_cast<engine::String*>(object.get()))
                piece = string->str();
            else if (auto* integer = dynamic_cast<engine::Integer*>(object.get()))
                piece = std::to_string(integer->getValue());
            else
                continue;
            // The separator goes in only once the next piece is known to exist, so 7, an object of
            // another type and "b" joined with "," give "7,b".
            if (!first)
                joined += separator;
            joined += piece;
            first = false;
        }
    }
    return engine::String::create(joined);
}

engine::String* QVAppUtils::getFamilyName()
{
    Cache& c = cache();
    // This tests the pointer, not the text: an empty name that the host did return counts as known
    // and is not asked for again.
    if (c.familyName)
        return c.familyName;
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;");
    if (!method) {
        host::log(host::LogPriority::Error, fallbackLogTag, "%s/getFamilyName() not found", HOST_CLASS_APP_UTILS);
        return engine::String::create();
    }
    engine::RefPtr<engine::String> name = engine::String::create(host::asString(method.call()));
    name->markProcessLifetime();
    c.familyName = name;
    return c.familyName;
}

const char* QVAppUtils::getLogTag()
{
    engine::String* name = getFamilyName();
    // Covers both a missing host method and a host that answered with an empty name.
    return name->empty() ? fallbackLogTag : name->getCString();
}

bool QVAppUtils::isSafePuzzleId(std::string_view puzzleId)
{
    // The volume directory is the identifier less its last two characters,
    // so "..01" would name the volume "..": both components must be safe.
    if (!engine::isSafePathComponent(puzzleId))
        return false;
    // Shorter identifiers are their own volume, or leave it empty.
    if (puzzleId.size() <= 2)
        return true;
    return engine::isSafePathComponent(puzzleId.substr(0, puzzleId.size() - 2));
}

engine::String* QVAppUtils::getDataDir(std::string_view puzzleId)
{
    // The name comes from the host, so it is checked below just like the identifier before it
    // enters the path.
    engine::String* family = getFamilyName();
    if (!isSafePuzzleId(puzzleId)) {
        host::log(host::LogPriority::Error, getLogTag(), "QVAppUtils::getDataDir: unsafe puzzle identifier \"%s\"",
                  std::string(puzzleId.substr(0, 100)).c_str());
        return nullptr;
    }
    if (!engine::isSafePathComponent(family->str())) {
        host::log(host::LogPriority::Error, getLogTag(), "QVAppUtils::getDataDir: unsafe family name \"%.100s\"",
                  family->getCString());
        return nullptr;
    }
    // "1234567" lies in volume "12345", giving ".../puzzles/12345/1234567". A one-character
    // identifier is its own volume, and a two-character one leaves the volume empty. The views
    // carry no terminating NUL, hence the explicit lengths in the format.
    std::string_view volume = puzzleId.size() < 2 ? puzzleId : puzzleId.substr(0, puzzleId.size() - 2);
    return engine::String::createWithFormat("%s%s/puzzles/%.*s/%.*s",
                                            engine::FileUtils::shared().getWritablePath().c_str(), family->getCString(),
                                            static_cast<int>(volume.size()), volume.data(),
                                            static_cast<int>(puzzleId.size()), puzzleId.data());
}

bool QVAppUtils::isDeviceTablet()
{
    Cache& c = cache();
    if (c.deviceType == -1) {
        host::HostMethod method = host::findStaticMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z");
        if (!method)
            logMissing("isDeviceTablet");
        else
            c.deviceType = host::asBool(method.call()) ? 1 : 0;
    }
    // While the type is still -1 the device counts as a phone, and the next call asks again.
    return c.deviceType == 1;
}

void QVAppUtils::toastMessage(const engine::String* text)
{
    if (!text || text->empty())
        return;
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_APP_UTILS, "toastMessage", "(Ljava/lang/String;)V");
    if (!method) {
        logMissing("toastMessage");
        return;
    }
    method.call({text->str()});
}

float QVAppUtils::getDeviceDensity()
{
    Cache& c = cache();
    // Zero doubles as the "not known" mark, so a host that answers 0 has that value returned but
    // is asked again next time.
    if (c.deviceDensity != 0)
        return c.deviceDensity;
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F");
    if (!method) {
        logMissing("getDeviceDensity");
        return 2.0f;
    }
    c.deviceDensity = host::asFloat(method.call());
    return c.deviceDensity;
}

engine::Size QVAppUtils::getDeviceSize()
{
    Cache& c = cache();
    if (c.deviceSize.width == 0 && c.deviceSize.height == 0) {
        host::HostMethod method =
            host::findStaticMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;");
        if (!method) {
            logMissing("getDeviceSize");
        } else {
            host::HostValue result = method.call();
            // An answer that holds no point leaves the cached size at 0 by 0, without a log line.
            if (auto* point = std::get_if<host::HostPoint>(&result)) {
                // Makes the size independent of rotation: 1920 by 1080 and 1080 by 1920 are both
                // stored as 1080 by 1920. The two names refer into the point, so result must
                // outlive them.
                auto [shorter, longer] = std::minmax(point->x, point->y);
                c.deviceSize = engine::Size(static_cast<float>(shorter), static_cast<float>(longer));
            }
        }
    }
    return c.deviceSize;
}

// Assigning a fresh struct restores every "not known" mark at once, including any field added
// later with a default value.
void QVAppUtils::forgetHostFacts() { cache() = Cache{}; }
