#include "generic/model/QVGenPuzzleFactory.h"

#include "engine/base/RefPtr.h"

namespace {
// Heap-held so that it is never destroyed behind the program's back during
// static destruction; the owner uninstalls the factory instead.
engine::RefPtr<QVGenPuzzleFactory>& sharedFactory()
{
    static auto* factory = new engine::RefPtr<QVGenPuzzleFactory>();
    return *factory;
}
} // namespace

void QVGenPuzzleFactory::setSharedFactory(QVGenPuzzleFactory* factory) { sharedFactory() = factory; }

QVGenPuzzleFactory* QVGenPuzzleFactory::getSharedFactory() { return sharedFactory(); }
