#pragma once

#include "engine/base/Ref.h"

class QVGenFormatPuzzle;
class QVGenFormatSave;
class QVGenModelBoard;

// How the generic layer creates the family's objects. The family installs
// its factory once at launch; the puzzle document asks it for the records
// and the board of every puzzle it opens.
class QVGenPuzzleFactory : public engine::Ref {
public:
    // Each returns a new, autoreleased object.
    virtual QVGenModelBoard* createModelBoard() = 0;
    virtual QVGenFormatPuzzle* createFormatPuzzle() = 0;
    virtual QVGenFormatSave* createFormatSave() = 0;

    // Keeps the new factory and lets go of the old one; null uninstalls.
    static void setSharedFactory(QVGenPuzzleFactory* factory);
    // Null until a family installed one.
    static QVGenPuzzleFactory* getSharedFactory();

protected:
    QVGenPuzzleFactory() = default;
};
