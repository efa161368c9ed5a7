// Reads one puzzle file through the family's record and prints its size and
// clue count. Linked against the format libraries, the engine base and the
// host alone: it proves that reading a puzzle file needs no scene graph, no
// board model and no view.
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatPuzzle.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatRow.h"

#include <pugixml.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PUZZLE_FILE\n", argv[0]);
        return 2;
    }
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(argv[1]);
    if (!parsed) {
        std::printf("unreadable: %s\n", parsed.description());
        return 1;
    }
    QVDapploFormatPuzzle* puzzle = QVDapploFormatPuzzle::create();
    engine::String* error = nullptr;
    if (!puzzle->fromXML(document.document_element(), &error)) {
        std::printf("rejected: %s\n", error ? error->getCString() : "");
        return 1;
    }
    auto* data = static_cast<QVDapploFormatData*>(puzzle->getData());
    int clues = 0;
    for (const auto& row : *data->getSource()->getRows())
        for (const auto& cell : *static_cast<QVGenFormatRow*>(row.get())->getCells())
            if (QVGenFormatRow::cellIntValue(cell.get()) >= 0)
                ++clues;
    std::printf("%dx%d, %d clues\n", data->getDimensions()->getWidth(), data->getDimensions()->getHeight(), clues);
    return 0;
}
