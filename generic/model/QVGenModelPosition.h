#pragma once

#include "engine/base/Ref.h"
#include "engine/base/String.h"

// A cell place: row (0 at the top) and column (0 at the left).
class QVGenModelPosition : public engine::Ref {
public:
    // Autoreleased; (-1, -1) without arguments.
    static QVGenModelPosition* create();
    static QVGenModelPosition* create(int row, int col);
    // One shared position holding the smallest integer in both fields, made
    // on first use and never released. The board returns it for cell indexes
    // that do not exist.
    static QVGenModelPosition* nullPosition();

    // A new position with the same place, owned by the caller (not
    // autoreleased): adopt it.
    virtual QVGenModelPosition* copy() const;
    // False for null and for objects that are not positions.
    virtual bool isEqual(const engine::Ref* object) const;
    virtual int getRow() const { return row_; }
    // The setters and add leave the shared null position as it is: it is
    // handed out to everyone and must keep meaning "no cell".
    virtual void setRow(int row);
    virtual int getCol() const { return col_; }
    virtual void setCol(int col);
    // "row,col"; autoreleased.
    virtual engine::String* mapKey() const;

    bool isEqualToPosition(const QVGenModelPosition* position) const;
    bool isEqualToPosition(int row, int col) const { return row_ == row && col_ == col; }
    // Autoreleased new position moved by the deltas; this one is unchanged.
    QVGenModelPosition* offset(int rowDelta, int colDelta) const;
    // Moves this position in place.
    void add(int rowDelta, int colDelta);

    // "row,col"; autoreleased.
    static engine::String* mapKey(int row, int col);

protected:
    QVGenModelPosition(int row, int col) : row_(row), col_(col) {}

private:
    int row_;
    int col_;
};
