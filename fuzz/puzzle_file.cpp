// The bytes as a puzzle file and as a save file: first through the records
// alone (on whatever the parser made of them, even half a document), then
// through the puzzle document with the real board, as the phone opens a
// puzzle, and the save rebuilt from that board.

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/format/QVDapploFormatPuzzle.h"
#include "family/format/QVDapploFormatSave.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"
#include "generic/model/QVGenPuzzle.h"
#include "host/inprocess/InProcessBackend.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A puzzle and a save that belong together, for the half that the input
// does not replace.
const char* const kPuzzle = R"(<puzzle><header><serialNumber>0007</serialNumber>
<formatVersion major="1" minor="0"/><code family="abc" variant="x" model="std"/></header>
<data><palette size="1"><color id="0" rgb="FFFFFF"/></palette>
<source><row y="0">3 -1 2</row><row y="1">-1 5 -1</row><row y="2">2 -1 3</row></source>
<solution><row y="0">1 1 0</row><row y="1">0 1 0</row><row y="2">0 1 1</row></solution>
<dimensions width="3" height="3"/></data></puzzle>)";
// Its code and serial match kPuzzle's. Three of the nine cells are filled: the first of row 0 and
// the middle of row 1 agree with the solution, the second of row 0 does not (0 against 1).
const char* const kSave = R"(<ssavn:save><header><time firstSave="a" lastSave="b" total="7"/><flags solved="false"/>
<code familyRef="abc" variantRef="x" memberRef="" serial="0007"/></header>
<data><solution><row y="0">1 0 -1</row><row y="1">-1 1 -1</row><row y="2">-1 -1 -1</row></solution></data></ssavn:save>)";

// Made once, on the first input, and kept until the process exits; the two fixed files are written
// only then.
struct Setup {
    host::InProcessBackend backend;
    std::string directory;
    std::string fixedPuzzle;
    std::string fixedSave;
    std::string inputFile;

    Setup()
    {
        silenceHostLog();
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                               [](const host::HostArguments&) { return host::HostValue(std::string("dapplo")); });
        host::setBackend(&backend);
        directory = fuzzTemporaryDirectory("puzzle");
        engine::FileUtils::shared().setWritablePath(directory);
        fixedPuzzle = directory + "fixed-caf.xml";
        fixedSave = directory + "fixed-save.xml";
        inputFile = directory + "input.xml";
        // Each unnamed stream closes at the end of its statement, so both files are complete
        // before the first open.
        std::ofstream(fixedPuzzle) << kPuzzle;
        std::ofstream(fixedSave) << kSave;
        QVDapploPuzzleFactory::initSharedFactory();
    }
    // The body runs before the members are destroyed, so the host lets go of the backend while it
    // still exists.
    ~Setup() { host::setBackend(nullptr); }
};

// Has its own pool, so the objects of one opening are gone before the next begins.
void open(const std::string& puzzle, const std::string& save)
{
    engine::AutoreleasePool pool;
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(puzzle), PUZZLE_PARAM_CAF_XML);
    params->setObject(engine::String::create(save), PUZZLE_PARAM_SAVE_XML);
    // Family, variant and serial of kPuzzle run together. It stays the same when the input is the
    // puzzle file, so the id and the header may then disagree.
    params->setObject(engine::String::create("abcx0007"), PUZZLE_PARAM_CAF_ID);
    QVGenPuzzle* document = QVGenPuzzle::loadPuzzle(params);
    // The answers are dropped; the calls are there to run on whatever was loaded.
    document->getPlayTime();
    document->getPuzzleId();
    std::ostringstream out;
    // Written to memory, so the input and fixed files stay as they were for the next opening.
    document->getSavedPuzzle().save(out, "\t");
    QVGenPuzzle::releaseMainPuzzle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static Setup setup;
    {
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        // The result is ignored on purpose: pugixml keeps the nodes parsed before an error, and
        // with none the root is an empty node, which the records must also take.
        document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8);
        engine::String* error = nullptr;
        QVDapploFormatPuzzle::create()->fromXML(document.document_element(), &error);
        QVDapploFormatSave* save = QVDapploFormatSave::create();
        save->fromXML(document.document_element(), &error);
        pugi::xml_document written;
        // Written whether or not the reading succeeded, so toXML also meets a record that is only
        // partly filled.
        save->toXML(written.append_child("save"));
    }
    // Truncating keeps the tail of a longer earlier input out of this one, and the stream closes
    // here, before open reads the file.
    std::ofstream(setup.inputFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // The input takes one place at a time, so a bad puzzle meets a good save and then a bad save
    // meets a good puzzle.
    open(setup.inputFile, setup.fixedSave);
    open(setup.fixedPuzzle, setup.inputFile);
    return 0;
}
