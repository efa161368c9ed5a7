#pragma once

// A second puzzle family, for the tests only: cells that count nothing. Its
// puzzle file is the generic header and a data element with the board's
// dimensions; every cell opens undecided and a tap paints it. It plugs in
// as any family does, through its factory and its QVGenFamily, and needs no
// line of the application, the host layer or the tools.

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/view/QVGenFamily.h"
#include "generic/view/QVGenGuiBoard.h"

namespace blank_family {

class BlankFormatPuzzle : public QVGenFormatPuzzle {
public:
    static BlankFormatPuzzle* create() { return engine::autoreleased(new BlankFormatPuzzle); }
    bool fromXML(pugi::xml_node node, engine::String** error) override
    {
        if (!QVGenFormatPuzzle::fromXML(node, error))
            return false;
        data_ = QVGenFormatData::create();
        return data_->fromXML(node.child("data"), error);
    }
};

// Undecided cells of the file's size; any value from -1 to 1 is allowed.
class BlankModelBoard : public QVGenModelBoard {
public:
    static BlankModelBoard* create() { return engine::autoreleased(new BlankModelBoard); }
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override
    {
        if (!QVGenModelBoard::init(data, save))
            return false;
        int rows = data ? data->getDimensions()->getHeight() : 0;
        int cols = data ? data->getDimensions()->getWidth() : 0;
        int k = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c, ++k) {
                solutionValues_->addObject(engine::Integer::create(1));
                currentValues_->addObject(engine::Integer::create(-1));
                initialValues_->addObject(engine::Integer::create(-1));
                setCellIndex(k, r, c);
            }
        }
        calculateSolvedCellsCount();
        // The undo history read back and checked against the cells, as
        // every family's board does once its cells are made.
        validateHistory();
        setSelectedCell(0, 0);
        return true;
    }
};

class BlankPuzzleFactory : public QVGenPuzzleFactory {
public:
    QVGenModelBoard* createModelBoard() override { return BlankModelBoard::create(); }
    QVGenFormatPuzzle* createFormatPuzzle() override { return BlankFormatPuzzle::create(); }
    QVGenFormatSave* createFormatSave() override { return QVGenFormatSave::create(); }
};

// Squares of 40 points, no cursor; a finger's tap paints the cell under it,
// as one undo step.
class BlankGuiBoard : public QVGenGuiBoard {
public:
    BlankGuiBoard() { isFingerTap = true; }
    static BlankGuiBoard* create()
    {
        auto* view = engine::autoreleased(new BlankGuiBoard);
        return view->init() ? view : nullptr;
    }
    int getCellSize() const override { return 40; }
    bool handleBeginGesture(engine::Point) override { return false; }
    bool handleDragGesture(engine::Point) override { return false; }
    bool handlePressGesture(engine::Point) override { return false; }
    bool handleTapGesture(engine::Point point) override
    {
        QVGenModelBoard* board = getModelBoard();
        int index = getCellIndexAt(point);
        if (!board || index < 0)
            return false;
        ++taps;
        board->setCellCurrent(index, 1, true, nullptr);
        return true;
    }
    bool handleEndGesture(engine::Point) override { return false; }

    int taps = 0;
};

inline const QVGenFamily& blankFamily()
{
    static const QVGenFamily family = {
        [] { QVGenPuzzleFactory::setSharedFactory(engine::makeRef<BlankPuzzleFactory>()); },
        []() -> QVGenGuiBoard* { return BlankGuiBoard::create(); },
        0x808080FF,
    };
    return family;
}

} // namespace blank_family
