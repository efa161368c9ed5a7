/*
 * Reads a puzzle's palette, clue grid and solution grid from XML and checks both grids against the
 * puzzle's size. The three child records are filled first, then the base class reads its part of
 * the node, and only then can checkGrid compare rows and cells with the dimensions. A failure ends
 * the read at once, so records read before it may already hold new content. The colour and clue
 * queries work on whatever the child records hold at the time.
 */
#include "family/format/QVDapploFormatData.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "QVDapploFormatData";
}

QVDapploFormatData::QVDapploFormatData()
    : palette_(QVGenFormatPalette::create()), source_(QVGenFormatGrid::create()), solution_(QVGenFormatGrid::create())
{
}

QVDapploFormatData* QVDapploFormatData::create() { return engine::autoreleased(new QVDapploFormatData()); }

QVGenFormatPalette* QVDapploFormatData::getPalette() const { return palette_; }
QVGenFormatGrid* QVDapploFormatData::getSource() const { return source_; }
QVGenFormatGrid* QVDapploFormatData::getSolution() const { return solution_; }

bool QVDapploFormatData::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_node palette = node.child("palette");
    if (!palette)
        return formatMissing(error, kSource, "fromXML", "palette");
    if (!palette_->fromXML(palette, error))
        return false;
    pugi::xml_node source = node.child("source");
    if (!source)
        return formatMissing(error, kSource, "fromXML", "source");
    if (!source_->fromXML(source, error))
        return false;
    pugi::xml_node solution = node.child("solution");
    if (!solution)
        return formatMissing(error, kSource, "fromXML", "solution");
    if (!solution_->fromXML(solution, error))
        return false;
    // The size comes with the base class's part, so the grids cannot be measured before this call.
    if (!QVGenFormatData::fromXML(node, error))
        return false;

    // A clue counts the painted cells of its three by three block, itself included, so 9 is the
    // largest. The clue grid is tested first, and its misfit is the one reported if both grids are
    // wrong.
    if (!checkGrid(source_, "source", -1, 9, error) || !checkGrid(solution_, "solution", 0, 1, error)) {
        // The size is already stored by now; left in place, it would promise cells that the grids
        // may not have.
        getDimensions()->clear();
        return false;
    }
    return true;
}

bool QVDapploFormatData::checkGrid(const QVGenFormatGrid* grid, const char* name, int minValue, int maxValue,
                                   engine::String** error) const
{
    int width = getDimensions()->getWidth();
    int height = getDimensions()->getHeight();
    engine::Array* rows = grid->getRows();
    // Checked before the loop, so that every y below is a valid row index.
    if (rows->count() != height)
        return formatInvalid(error, kSource, "fromXML", "%s has %d rows for height %d", name, rows->count(), height);
    for (int y = 0; y < height; ++y) {
        engine::Array* cells = rows->at<QVGenFormatRow>(y)->getCells();
        // Each row is measured before its cells are read, which keeps x within the row.
        if (cells->count() != width)
            return formatInvalid(error, kSource, "fromXML", "%s row %d has %d cells for width %d", name, y,
                                 cells->count(), width);
        for (int x = 0; x < width; ++x) {
            int value = QVGenFormatRow::cellIntValue(cells->objectAtIndex(x));
            if (value < minValue || value > maxValue)
                return formatInvalid(error, kSource, "fromXML", "%s cell %d,%d holds %d, not %d to %d", name, y, x,
                                     value, minValue, maxValue);
        }
    }
    return true;
}

std::vector<std::uint32_t> QVDapploFormatData::getPaletteRgbs() const
{
    std::vector<std::uint32_t> colors;
    // Only the low 24 bits are kept: 0xFF336699 becomes 0x336699. An entry of another type is
    // skipped.
    for (const auto& object : *palette_->getColors())
        if (auto* color = dynamic_cast<QVGenFormatColor*>(object.get()))
            colors.push_back(color->getRgb() & 0xFFFFFFu);
    return colors;
}

int QVDapploFormatData::getClueCellsCount() const
{
    // A row of -1 3 0 adds two, since 0 is a clue and only negative values mean none.
    int clues = 0;
    for (const auto& row : *source_->getRows())
        if (auto* cells = dynamic_cast<QVGenFormatRow*>(row.get()))
            for (const auto& cell : *cells->getCells())
                if (QVGenFormatRow::cellIntValue(cell.get()) >= 0)
                    ++clues;
    return clues;
}
