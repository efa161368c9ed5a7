#pragma once

// Set-up shared by the tests that open a puzzle document. Header only, so
// that the tests of the lower layers, which link test_support too, need not
// link the puzzle document.

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "host/inprocess/InProcessBackend.h"

#include <string>

namespace testing_support {

// Before a test opens a document: QVAppUtils forgets what it cached, and
// `backend`, answering "dapplo" as the family name, becomes the host. The
// shared factory is the test's to install.
inline void installDapploHost(host::InProcessBackend& backend)
{
    QVAppUtils::resetForTesting();
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                           [](const host::HostArguments&) { return host::HostValue(std::string("dapplo")); });
    host::setBackend(&backend);
}

// After it: no main puzzle, no shared factory, no host, nothing cached.
inline void removeDapploHost()
{
    QVGenPuzzle::releaseMainPuzzle();
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    host::setBackend(nullptr);
    QVAppUtils::resetForTesting();
}

// QVGenPuzzle::loadPuzzle with the parameters a host passes: the puzzle
// file, the save file unless empty, and the identifier unless null.
inline QVGenPuzzle* loadPuzzleDocument(const std::string& puzzleFile, const std::string& saveFile = "",
                                       const char* id = nullptr)
{
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(puzzleFile), PUZZLE_PARAM_CAF_XML);
    if (!saveFile.empty())
        params->setObject(engine::String::create(saveFile), PUZZLE_PARAM_SAVE_XML);
    if (id)
        params->setObject(engine::String::create(id), PUZZLE_PARAM_CAF_ID);
    return QVGenPuzzle::loadPuzzle(params);
}

} // namespace testing_support
