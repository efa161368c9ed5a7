/*
 * Checks a puzzle file and stores its bytes unchanged as caf.xml in the directory its header
 * identifies, each step returning early with an error text so that writing comes last.
 */
#include "tools/dapplo/PuzzleInstall.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/FileUtils.h"
#include "engine/base/String.h"

#include <optional>
#include <pugixml.hpp>

InstalledPuzzle installPuzzleFile(const std::string& path)
{
    InstalledPuzzle result;
    std::optional<std::string> text = engine::FileUtils::shared().readFile(path);
    if (!text) {
        result.error = "cannot read " + path;
        return result;
    }
    pugi::xml_document document;
    if (!document.load_buffer(text->data(), text->size())) {
        result.error = "not an XML document: " + path;
        return result;
    }
    pugi::xml_node header = document.document_element().child("header");
    pugi::xml_node code = header.child("code");
    // pugixml gives empty nodes and empty strings for what is absent, so an incomplete header only
    // shortens the identifier here. Family "ab", variant "c" and serial number "12" join to
    // "abc12"; getDataDir then decides whether it is usable.
    result.id = std::string(code.attribute("family").value()) + code.attribute("variant").value() +
                header.child("serialNumber").text().get();
    engine::String* directory = QVAppUtils::getDataDir(result.id);
    if (!directory) {
        result.error = "the puzzle's header gives no usable identifier: " + path;
        return result;
    }
    result.directory = directory->str();
    if (!engine::FileUtils::shared().createDirectories(result.directory) ||
        !engine::FileUtils::shared().writeFileAtomically(result.directory + "/caf.xml", *text)) {
        result.error = "cannot write into " + result.directory;
        return result;
    }
    return result;
}
