/*
 * Bundles the factory set-up, the board view's creator and the family's colour into one record,
 * built at the first call and shared afterwards.
 */
#include "family/QVDapploFamily.h"

#include "family/QVDapploPuzzleFactory.h"
#include "family/view/QVDapploGuiBoard.h"

const char* const HOST_CLASS_DAPPLO_ACTIVITY = "com/quorvelpuzzles/dapplo/DapploPuzzleActivity";

const QVGenFamily& dapploFamily()
{
    static const QVGenFamily family = {
        [] { QVDapploPuzzleFactory::initSharedFactory(); },
        []() -> QVGenGuiBoard* { return QVDapploGuiBoard::create(); },
        0xE3DDBBFF,
    };
    return family;
}
