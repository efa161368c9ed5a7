#pragma once

#include <pugixml.hpp>

#include <string>

// The text of a data file (save, undo queue, view state) as the game has
// always written it: tab-indented, UTF-8, with the XML declaration; bytes of
// the document's texts that are not valid UTF-8 become U+FFFD. Built in
// memory so that the caller can replace the file in one atomic step.
std::string formatFileText(const pugi::xml_document& document);
