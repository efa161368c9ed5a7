#pragma once

#include "engine/base/RefPtr.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatPalette.h"

// The data of a Dapplo puzzle:
//
//   <data>
//     <palette size="2"><color id="0" rgb="FFFFFF"/>...</palette>
//     <source><row y="0">-1 3 -1</row>...</source>       clues, -1 for none
//     <solution><row y="0">0 1 1</row>...</solution>     1 painted, 0 empty
//     <dimensions width="3" height="..."/>
//   </data>
class QVDapploFormatData : public QVGenFormatData {
public:
    QVDapploFormatData();
    // Autoreleased.
    static QVDapploFormatData* create();

    // Never null.
    virtual QVGenFormatPalette* getPalette() const;
    virtual QVGenFormatGrid* getSource() const;
    virtual QVGenFormatGrid* getSolution() const;

    // Reads the palette, the clue grid, the solution grid and last the size.
    // A missing element fails with "QVDapploFormatData::fromXML: <element>
    // empty". Then the grids must fit the size: `height` rows of `width`
    // cells each, clues from -1 to 9, solution cells 0 or 1; otherwise the
    // read fails with a text naming the first misfit. The board trusts a
    // record that read well, so after any failure the size is 0 by 0.
    bool fromXML(pugi::xml_node node, engine::String** error) override;
    // The colours of getPalette, and the cells of getSource that hold a clue
    // (0 or more).
    std::vector<std::uint32_t> getPaletteRgbs() const override;
    int getClueCellsCount() const override;

private:
    bool checkGrid(const QVGenFormatGrid* grid, const char* name, int minValue, int maxValue,
                   engine::String** error) const;

    engine::RefPtr<QVGenFormatPalette> palette_;
    engine::RefPtr<QVGenFormatGrid> source_;
    engine::RefPtr<QVGenFormatGrid> solution_;
};
