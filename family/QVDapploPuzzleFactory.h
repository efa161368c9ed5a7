#pragma once

#include "generic/model/QVGenPuzzleFactory.h"

// The product's factory: Dapplo records and the Dapplo board.
class QVDapploPuzzleFactory : public QVGenPuzzleFactory {
public:
    // Autoreleased.
    static QVDapploPuzzleFactory* create();
    // Makes a factory and installs it as the shared one, which then holds
    // the only reference.
    static void initSharedFactory();

    // A QVDapploModelBoard; autoreleased.
    QVGenModelBoard* createModelBoard() override;
    // A QVDapploFormatPuzzle; autoreleased.
    QVGenFormatPuzzle* createFormatPuzzle() override;
    // A QVDapploFormatSave; autoreleased.
    QVGenFormatSave* createFormatSave() override;
};
