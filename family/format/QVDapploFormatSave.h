#pragma once

#include "engine/base/RefPtr.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatSave.h"

// A Dapplo save: the generic header, then the player's cell values as a
// grid, one row per board row (1 painted, 0 marked empty, -1 undecided):
// <data><solution><row y="0">1 0 -1</row>...</solution></data>. A cleared
// board saves <data><empty/></data> instead, which reads back as a failure
// at "solution" (the puzzle then opens without progress).
class QVDapploFormatSave : public QVGenFormatSave {
public:
    QVDapploFormatSave();
    // Autoreleased.
    static QVDapploFormatSave* create();

    // Never null.
    virtual QVGenFormatGrid* getSolution() const;
    // Keeps `solution`; null is ignored, so the grid is always there.
    virtual void setSolution(QVGenFormatGrid* solution);

    // A null node (no save at all) succeeds and reads nothing. Otherwise the
    // generic header, then data / solution, whose absence fails with
    // "QVDapploFormatSave::fromXML: solution empty".
    bool fromXML(pugi::xml_node node, engine::String** error) override;
    // The header, then data / solution with the rows numbered from 0.
    bool toXML(pugi::xml_node node) const override;
    // The rows of the data / solution element read; -1 when the last read
    // found none (no save, or a cleared board's).
    int getSavedRowsCount() const override;

private:
    engine::RefPtr<QVGenFormatGrid> solution_;
    bool isSolutionRead_ = false;
};
