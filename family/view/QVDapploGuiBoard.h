#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "generic/view/QVGenGuiBoard.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
class TextureBase;
} // namespace engine

class NextMoveData;
class QVDapploCellStamp;
class QVDapploGroupNode;
class QVDapploModelBoard;
class QVDapploSquareCursor;
class QVDapploZeroXNode;
class QVGenGuiMaskingNode;
class QVGenModelIntSet;

// The product's board view: the generic board view (layout, zoom, pan,
// mapping, touch recognition) with the family's drawing of cells, marks and
// clue digits, its painting gestures, its error marks and the display of the
// assistant's next move.
//
// The class is one object split over several files by concern:
//   QVDapploGuiBoard.cpp          creation, layers, cell and digit colours,
//                                 model notifications, settings, draw step
//   QVDapploGuiBoardPainting.cpp  taps, long presses, drags, smart fill,
//                                 touch highlights, cursor, undo/redo/restart
//   QVDapploGuiBoardErrors.cpp    the error layer, check and fix
//   QVDapploGuiBoardMoveHint.cpp  showing, scrolling to, hiding and
//                                 committing the next move
//
// Layers (children of the view), back to front: cell squares (z -5), mark
// container (z -4), error layer (z -3, tag 2), digit batch (z -2, tag 1),
// the move-hint outline (z 1, tag 6) and the masking node (z 1) holding the
// cursor (z 1) and the drag-frame container (z 2). The square batch and
// the mark container each begin with a stamp (QVDapploCellStamp, z -1) that
// draws the cells without nodes of their own, so that a board of a million
// cells makes nodes only for the cells that need them.
class QVDapploGuiBoard : public QVGenGuiBoard {
public:
    static constexpr int cellSide = 32;
    static constexpr int errorLayerTag = 2;
    static constexpr int digitLayerTag = 1;
    static constexpr int hintOutlineTag = 6;
    // The delayed digit and error refresh after a finger lifts.
    static constexpr int dirtyHintsCallTag = 999;
    // Cell colours shared by the drawing, the painting and the move hint:
    // an undecided square, a square decided unpainted, and its X mark.
    static constexpr engine::Color3B undecidedSquareColor{255, 255, 255};
    static constexpr engine::Color3B markedSquareColor{230, 230, 230};
    static constexpr engine::Color3B markColor{120, 120, 120};
    // The touch highlight: the frame over a touched cell and its tint.
    static constexpr engine::Color3B touchColor{255, 0, 255};

    // Autoreleased; null when the creation step fails.
    static QVDapploGuiBoard* create();

    // --- overrides, in the base's slot order
    bool init() override;
    void draw(engine::NodeRenderer& renderer) override;
    void rotateBoardToOrientation() override;
    int getCellSize() const override;
    void updatePreferences() override;
    void initializeGui() override;
    using QVGenGuiBoard::pan;
    using QVGenGuiBoard::zoom;
    float zoom(float scale, engine::Point pivot, engine::Array* actions, engine::Size winSize) override;
    void pan(engine::Point position, engine::Array* actions) override;
    void pan(engine::Point position, engine::Array* actions, float scale, engine::Size winSize) override;
    void refreshCursorLocation(engine::Point offset) override;
    void snapCursor() override;
    bool handleBeginGesture(engine::Point point) override;
    bool handleDragGesture(engine::Point point) override;
    bool handlePressGesture(engine::Point point) override;
    bool handleTapGesture(engine::Point point) override;
    bool handleEndGesture(engine::Point point) override;
    void detectedDragGesture(engine::Point point) override;
    void onPuzzleReloading(engine::Ref* object) override;
    // Added after the base's operations; does nothing here.
    virtual void onPuzzleChanged();

    // --- cells, digits and layers
    int getCellSizePub() const { return getCellSize(); }
    engine::Point getCellAnchorByIdx(int index) const { return getCellAnchorByIndex(index); }
    // The family model of the main puzzle; null without one.
    QVDapploModelBoard* getDapploModel() const;
    void updateCell(int cell);
    // Paints a cell in the given colours; a null colour leaves that part.
    void drawCell(int cell, const engine::Color3B* square, const engine::Color3B* mark, const engine::Color3B* digit);
    void updateHintCell(int cell);
    void updateHintCell(int cell, engine::Color3B color);
    engine::Color3B defaultHintColor(int cell) const;
    void updateAll();
    void buildHintsWithScale(float scale);
    void updateHints();
    void updateDirtyHints();

    // --- model notifications
    void onCellChanged(engine::Ref* object);
    void onDataUpdated(engine::Ref* object);
    void onGroupUpdateEnd(engine::Ref* object);
    void onSelectedCellChanged(engine::Ref* object);

    // --- painting
    bool handlePressGestureForMultiTap(engine::Point point);
    bool handlePressGestureForDrag(engine::Point point);
    bool initDragGesture(engine::Point point);
    int cellNextColor(int cell) const;
    // The cells smart fill changed, in the order the model changed them.
    std::vector<int> autoFillCellsForHint(int clue);
    void addDragDisplayForCell(int cell, bool showFrame, bool tint);
    void addDragDisplayForCell(int cell, bool showFrame, bool tint, engine::Rect frame);
    void animateDragIndexes();
    void onDragNodeAnimationEnd(engine::Node* node);
    void onFillNodeAnimationEnd(engine::Ref* cellObject);
    void updateCursor();
    void onActionUndo(engine::Ref* object);
    void onActionRedo(engine::Ref* object);
    void onActionRestart(engine::Ref* object);
    void onActionSmartFill(engine::Ref* object);
    bool getIsSmartFill() const override { return isSmartFill; }

    // --- errors
    void showErrors(bool show, bool allCells);
    void showErrorsAroundHint(int clue);
    bool shouldShowErrorForHint(int clue, bool strict) const;
    bool isCellBelongsToFullHint(int cell) const;
    void updateErrorsInDirtyArea();
    void addErrorToLayerForCell(int cell);
    void removeErrorFromLayerForCell(int cell);
    bool existsErrorInLayerForCell(int cell) const;
    void checkPuzzle();
    void onActionCheckPuzzle(engine::Ref* object);
    void onActionFixPuzzle(engine::Ref* object);

    // --- the next move
    void showMoveHint(NextMoveData* move, bool flag);
    void hideMoveHint();
    void scrollToMoveHint();
    void commitMoveHint(NextMoveData* move);
    bool handleMoveHintRelatedTap(engine::Point point);
    void onSolvedAnimationEnded();
    void onActionShowAssistant(engine::Ref* object);
    void onActionShowSolution(engine::Ref* object);
    void onActionsShowed(engine::Ref* object);
    // A move hint counts as shown exactly while the outline node has one.
    bool isMoveHintShown() const;

    // --- read by tests and the hosts
    const std::vector<int>& getMoveHintCells() const { return moveHintCells; }
    int getShownErrorsCount() const { return shownErrorsCount; }
    int getTapCycleCount() const { return tapCycleCount; }
    bool getIsTapCycleOpen() const { return isTapCycleOpen; }
    bool getIsShowErrors() const { return isShowErrors; }
    bool getIsPrecisionCursor() const { return isPrecisionCursor; }
    float getHintScale() const { return hintScale; }
    engine::Node* getErrorLayer() const;
    // A cell's square, mark and touch frame: made when first asked for (a
    // cell nobody asked about is drawn by the layer's stamp), then kept.
    // Null for an index outside the built board.
    engine::Sprite* getCellSquare(int cell);
    engine::Sprite* getHintSprite(int cell) const;
    QVDapploZeroXNode* getMarkNode(int cell);
    QVDapploSquareCursor* getDragFrame(int cell);
    QVDapploGroupNode* getHintOutline() const { return hintOutline.get(); }
    QVGenGuiMaskingNode* getMaskingNode() const { return maskingNode.get(); }
    const std::vector<engine::Point>& getGridLines() const { return gridLines; }

protected:
    QVDapploGuiBoard();
    ~QVDapploGuiBoard() override;

    // Rows, columns and values through the family model; safe without one.
    int cellValue(int cell) const;
    bool isClue(int cell) const;
    engine::Color3B paletteColor(int value) const;
    engine::Point cellOrigin(int cell) const;
    void resetTapCycle();
    // Whether the cell's mark shows, on its node or on the stamp.
    bool isMarkShown(int cell) const;

    // State, in declaration order.
    std::vector<engine::Color3B> paletteColors;
    engine::RefPtr<QVDapploGroupNode> hintOutline;
    bool savedCursorTip = false;
    engine::RefPtr<QVGenGuiMaskingNode> maskingNode;
    bool isSmartFill = false;
    bool isAutoFill = false;
    // The nodes of the cells that have one (null for the rest): a board of
    // a million cells makes nodes only for the cells that need them. The
    // squares and marks of the others are drawn by squareStamp and
    // markStamp; a cell without a touch frame has none up.
    std::vector<engine::RefPtr<engine::Sprite>> cellSquares;
    std::vector<engine::RefPtr<engine::Sprite>> hintSprites;
    std::vector<engine::RefPtr<QVDapploZeroXNode>> markNodes;
    std::vector<engine::RefPtr<QVDapploSquareCursor>> dragFrames;
    std::vector<engine::Point> gridLines;
    std::vector<engine::Point> boardCorners;
    bool isShowErrors = false;
    bool isPrecisionCursor = false;
    bool isLongPressPan = false;
    engine::Point touchStartPoint;
    bool isMultiTapActive = false;
    bool isTouchPending = false;
    engine::RefPtr<QVGenModelIntSet> animatedCells;
    int paintValue = 1;
    int appliedValue = 0;
    int startCellValue = -1;
    std::set<int> dirtyHints;
    engine::Color3B errorColor{255, 0, 0};
    int tapCycleCount = 0;
    bool isTapCycleOpen = false;
    int shownErrorsCount = 0;
    // The dirty area: empty while dirtyMaxRow is below 0.
    int dirtyMinRow = 10000;
    int dirtyMinCol = 10000;
    int dirtyMaxRow = -1;
    int dirtyMaxCol = -1;
    std::vector<int> moveHintCells;
    float hintScale = 0;
    std::map<std::string, engine::RefPtr<engine::TextureBase>> digitTextures;
    // Where the ink of each digit lies in the strip under the same key,
    // measured when the strip is made (QVDapploDigitInk.h).
    std::map<std::string, std::vector<std::optional<engine::Point>>> digitInk;
    bool isPanned = false;
    // The current gesture took away a move hint or a check display (its
    // tap, long press or drag start did): the rest of it changes nothing.
    // Cleared when a gesture begins or ends.
    bool isGestureUsedUp = false;

    // Layers the view builds in initializeGui (children of the view, also
    // held here so the drawing code reaches them without a tag lookup).
    engine::RefPtr<engine::SpriteBatchNode> squareBatch;
    engine::RefPtr<QVDapploCellStamp> squareStamp;
    engine::RefPtr<engine::Node> markContainer;
    engine::RefPtr<QVDapploCellStamp> markStamp;
    engine::RefPtr<engine::Node> errorLayer;
    engine::RefPtr<engine::Node> dragFrameContainer;

    // Painting: the history entry that closed the open tap cycle's group.
    // The cycle goes on only while that entry is still the newest of the
    // history; a group added since (a fix, a committed hint, auto-completion
    // of the selected cell) is never reopened by the next tap.
    engine::RefPtr<engine::Ref> tapCycleGroupEnd;
};
