#pragma once

#include <string>
#include <vector>

namespace engine {

// The font file a family name stands for on this system; empty when none.
// A desktop asks fontconfig. Android has no fontconfig: there the file is
// looked for in the fonts/ folder of the writable path first (a font the app
// ships and copies there), then in the system's /system/fonts/.
std::string findSystemFont(const std::string& family);

// Android's lookup, on any system: the first directory, in order, holding a
// file for `family` ("DejaVu Sans" is DejaVuSans.ttf, DejaVuSans-Regular.ttf,
// or the .otf or .ttc of these). The generic names (sans-serif, Helvetica,
// Arial, an empty name) stand for the phone's sans-serif: Roboto, Noto Sans
// or Droid Sans. Each directory ends with '/'. Empty when none holds one.
std::string findFontInDirectories(const std::string& family, const std::vector<std::string>& directories);

} // namespace engine
