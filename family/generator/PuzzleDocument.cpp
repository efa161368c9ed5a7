/*
 * Turns a generated puzzle into its XML file in three layers: a tree in memory, the text of that
 * tree, and the file on disk. Each layer calls the one before it, so the text and the file cannot
 * differ from the tree. No state is kept between calls. Both grids go through one helper, which
 * takes its shape from the puzzle's width and height.
 */
#include "family/generator/PuzzleDocument.h"

#include "engine/base/FileUtils.h"

#include <cstdio>
#include <sstream>

namespace puzzle_generator {

namespace {

// `cells` must hold at least width times height values, row after row, because the size is not
// checked here. With width 3, row 1 is made of indices 3 to 5. The space between values is needed:
// a clue that was taken away is -1, so values are not all one character wide.
void appendGrid(pugi::xml_node grid, const std::vector<int>& cells, int width, int height)
{
    std::string text;
    for (int r = 0; r < height; ++r) {
        text.clear();
        for (int c = 0; c < width; ++c) {
            if (c)
                text += ' ';
            text += std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        }
        pugi::xml_node row = grid.append_child("row");
        row.append_attribute("y") = r;
        row.text() = text.c_str();
    }
}

std::string hexColor(std::uint32_t rgb)
{
    // Six digits and the closing zero need seven bytes. The mask drops everything above 24 bits,
    // which would otherwise give up to eight digits and be cut short. The padding keeps leading
    // zeros: 0xFF becomes "0000FF".
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return text;
}

} // namespace

void buildPuzzleDocument(const GeneratedPuzzle& puzzle, pugi::xml_document& document)
{
    // Drops whatever the caller's document held, so that a document used twice does not end up
    // with two roots.
    document.reset();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("puzzle");

    pugi::xml_node header = root.append_child("header");
    header.append_child("guid").text() = puzzle.guid.c_str();
    header.append_child("serialNumber").text() = puzzle.serialNumber.c_str();
    header.append_child("builderVersion").text() = "dapplo make 2";
    header.append_child("creationDate").text() = puzzle.creationDate.c_str();
    pugi::xml_node version = header.append_child("formatVersion");
    version.append_attribute("major") = 1;
    version.append_attribute("minor") = 0;
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("family") = "dapplo";
    code.append_attribute("variant") = "g";
    code.append_attribute("model") = "std";
    pugi::xml_node properties = header.append_child("properties");
    pugi::xml_node difficulty = properties.append_child("numeric");
    difficulty.append_attribute("name") = "difficulty";
    difficulty.append_attribute("value") = puzzle.difficulty;
    pugi::xml_node name = properties.append_child("text");
    name.append_attribute("name") = "name";
    name.text() = puzzle.name.c_str();

    pugi::xml_node data = root.append_child("data");
    pugi::xml_node palette = data.append_child("palette");
    palette.append_attribute("size") = 2;
    for (int id = 0; id < 2; ++id) {
        pugi::xml_node color = palette.append_child("color");
        color.append_attribute("id") = id;
        // pugixml copies the characters, so the temporary string may end with this statement.
        color.append_attribute("rgb") = hexColor(puzzle.colors[id]).c_str();
    }
    appendGrid(data.append_child("source"), puzzle.clues, puzzle.width, puzzle.height);
    appendGrid(data.append_child("solution"), puzzle.solution, puzzle.width, puzzle.height);
    pugi::xml_node dimensions = data.append_child("dimensions");
    dimensions.append_attribute("width") = puzzle.width;
    dimensions.append_attribute("height") = puzzle.height;
}

std::string puzzleDocumentText(const GeneratedPuzzle& puzzle)
{
    pugi::xml_document document;
    buildPuzzleDocument(puzzle, document);
    std::ostringstream text;
    // The declaration is a node of the document already.
    document.save(text, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

bool writePuzzleFile(const GeneratedPuzzle& puzzle, const std::string& path)
{
    // The whole text exists before the write starts, and the result of the write goes to the
    // caller unchanged.
    return engine::FileUtils::shared().writeFileAtomically(path, puzzleDocumentText(puzzle));
}

} // namespace puzzle_generator
