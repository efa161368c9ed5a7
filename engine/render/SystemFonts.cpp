/*
 * Turns a font family name into the path of a font file. The way is picked at compile time: on
 * Android likely file names are built from the family and probed in two directories, elsewhere
 * fontconfig is asked. The directory lookup is compiled on every platform, the fontconfig code is
 * not. Either way an empty string means that nothing was found.
 */
#include "engine/render/SystemFonts.h"

#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

#if !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lowered(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The file names a family may have, most likely first.
std::vector<std::string> candidateFiles(const std::string& family)
{
    // The lower-case copy serves the comparison alone. The file names built below keep the
    // caller's case, so "dejavu sans" does not find DejaVuSans.ttf on a case-sensitive file
    // system.
    const std::string generic = lowered(family);
    if (generic.empty() || generic == "sans-serif" || generic == "sans" || generic == "helvetica" ||
        generic == "arial")
        return {"Roboto-Regular.ttf", "NotoSans-Regular.ttf", "NotoSans-Regular.ttc", "DroidSans.ttf"};
    std::string base;
    for (char c : family)
        if (c != ' ')
            base += c;
    // A name with a path separator or a dot could leave the directory.
    if (base.find('/') != std::string::npos || base.find("..") != std::string::npos)
        return {};
    std::vector<std::string> files;
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        files.push_back(base + extension);
        files.push_back(base + "-Regular" + extension);
    }
    return files;
}

#if !defined(__ANDROID__)
std::string matchWithFontconfig(const std::string& family)
{
    // Runs once, at the first call; a failed start is remembered, and later calls return empty
    // without another try.
    static bool ready = [] {
        if (!FcInit())
            return false;
        // Fontconfig keeps its configuration in globals; freeing it at exit
        // keeps leak checkers quiet about memory that is ours to return.
        std::atexit(FcFini);
        return true;
    }();
    if (!ready)
        return {};
    std::string result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return {};
    // FcFontMatch expects a pattern that has been through both substitutions; the null
    // configuration means the current one.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}
#endif

} // namespace

std::string findFontInDirectories(const std::string& family, const std::vector<std::string>& directories)
{
    const std::vector<std::string> files = candidateFiles(family);
    // Directories come first: a less likely name in the first one wins over the likeliest name in
    // the second.
    for (const std::string& directory : directories)
        for (const std::string& file : files)
            if (isRegularFile(directory + file))
                return directory + file;
    return {};
}

std::string findSystemFont(const std::string& family)
{
#if defined(__ANDROID__)
    return findFontInDirectories(family, {FileUtils::shared().getWritablePath() + "fonts/", "/system/fonts/"});
#else
    return matchWithFontconfig(family);
#endif
}

} // namespace engine
