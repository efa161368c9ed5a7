#pragma once

#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

// Small Dapplo boards for tests, written as rows of space-separated cells:
// makeData reads a <data> element with the grids (a one-colour palette, the
// size taken from the grids; null when the record refuses it), makeSave a
// save file with these cell rows, makeBoard initialises a board from the two
// (without a main puzzle its history stays in memory), currentRows gives the
// current values back in the same form.
namespace dapplo_boards {

inline std::string rowsXml(const std::vector<std::string>& rows)
{
    std::string xml;
    for (std::size_t y = 0; y < rows.size(); ++y)
        xml += "<row y=\"" + std::to_string(y) + "\">" + rows[y] + "</row>";
    return xml;
}

inline int tokenCount(const std::string& row)
{
    std::istringstream in(row);
    std::string token;
    int count = 0;
    while (in >> token)
        ++count;
    return count;
}

inline QVDapploFormatData* makeData(const std::vector<std::string>& clues, const std::vector<std::string>& solution)
{
    int width = clues.empty() ? 0 : tokenCount(clues[0]);
    std::string xml = "<data><palette size=\"1\"><color id=\"0\" rgb=\"000000\"/></palette><source>" + rowsXml(clues) +
                      "</source><solution>" + rowsXml(solution) + "</solution><dimensions width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(clues.size()) + "\"/></data>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    QVDapploFormatData* data = QVDapploFormatData::create();
    return data->fromXML(document.document_element(), nullptr) ? data : nullptr;
}

inline QVDapploFormatSave* makeSave(const std::vector<std::string>& rows, bool solved = false, int total = 0)
{
    std::string xml = "<save><header><time firstSave=\"2024-03-05T17:04:09Z\" lastSave=\"2024-03-05T17:04:09Z\" total=\"" +
                      std::to_string(total) + "\"/><flags solved=\"" + (solved ? "true" : "false") +
                      "\"/><code familyRef=\"abc\" variantRef=\"x\" memberRef=\"\" serial=\"0007\"/></header>"
                      "<data><solution>" +
                      rowsXml(rows) + "</solution></data></save>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    save->fromXML(document.document_element(), nullptr);
    return save;
}

inline QVDapploModelBoard* makeBoard(const std::vector<std::string>& clues,
                                     const std::vector<std::string>& solution, QVDapploFormatSave* save = nullptr)
{
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    board->init(makeData(clues, solution), save ? save : QVDapploFormatSave::create());
    return board;
}

inline std::vector<std::string> currentRows(const QVDapploModelBoard* board)
{
    std::vector<std::string> rows;
    for (int r = 0; r < board->getRowsCount(); ++r) {
        std::string row;
        for (int c = 0; c < board->getColsCount(); ++c)
            row += (c ? " " : "") + std::to_string(board->getCellCurrent(board->getCellIndex(r, c)));
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> uniformRows(int rows, int cols, const std::string& cell)
{
    std::string row;
    for (int c = 0; c < cols; ++c)
        row += (c ? " " : "") + cell;
    return std::vector<std::string>(static_cast<std::size_t>(rows), row);
}

} // namespace dapplo_boards
