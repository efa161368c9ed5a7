/*
 * Supplies the family's own board, puzzle and save records through the generic factory interface,
 * so that generic code can create them without naming their types; initSharedFactory must run
 * before the shared factory can hand these out.
 */
#include "family/QVDapploPuzzleFactory.h"

#include "family/format/QVDapploFormatPuzzle.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"

QVDapploPuzzleFactory* QVDapploPuzzleFactory::create() { return engine::autoreleased(new QVDapploPuzzleFactory()); }

void QVDapploPuzzleFactory::initSharedFactory()
{
    engine::RefPtr<QVDapploPuzzleFactory> factory = engine::makeRef<QVDapploPuzzleFactory>();
    setSharedFactory(factory);
}

QVGenModelBoard* QVDapploPuzzleFactory::createModelBoard() { return QVDapploModelBoard::create(); }
QVGenFormatPuzzle* QVDapploPuzzleFactory::createFormatPuzzle() { return QVDapploFormatPuzzle::create(); }
QVGenFormatSave* QVDapploPuzzleFactory::createFormatSave() { return QVDapploFormatSave::create(); }
