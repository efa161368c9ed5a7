// Feeds arbitrary bytes, parsed as XML, to the records of the other puzzle
// families: every element of the document is read as each record, and the
// records that are also written are written and read back.
#include "engine/base/AutoreleasePool.h"
#include "generic/format/QVGenFormatBlock.h"
#include "generic/format/QVGenFormatColorHint.h"
#include "generic/format/QVGenFormatPath.h"
#include "generic/format/QVGenFormatPathGroup.h"
#include "generic/format/QVGenFormatPencilMark.h"
#include "generic/model/QVGenModelCellsPath.h"
#include "generic/model/QVGenModelMutableBlocksMap.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

namespace {

// Visits the tree node by node. The caller must set blocks before the traversal starts, since
// accepted blocks are added to it along the way.
struct ReadEveryElement : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override
    {
        // Text, comments and the like are passed over; returning false here would end the whole
        // traversal.
        if (node.type() != pugi::node_element)
            return true;
        // Shared by all the readers and not looked at: only their true or false decides what
        // follows.
        engine::String* error = nullptr;
        QVGenFormatBlock* block = QVGenFormatBlock::create();
        // Blocks from the whole document gather in one map, whose sums are asked for after the
        // traversal.
        if (block->fromXML(node, &error))
            blocks->addBlock(block);
        QVGenFormatColorHint::create()->fromXML(node, &error);

        QVGenFormatPath* path = QVGenFormatPath::create();
        if (path->fromXML(node, &error)) {
            QVGenModelCellsPath* cells = QVGenModelCellsPath::create(0, path->getCells());
            // The reverse begins at the cell where the path ends, so the join meets the same cell
            // twice.
            cells->concat(cells->reverse());
            // A separate document, so that writing does not add nodes to the tree being walked.
            pugi::xml_document copy;
            path->toXML(copy.append_child("path"));
            // The second reading is only run; its result is not compared with the first.
            QVGenFormatPath::create()->fromXML(copy.first_child(), &error);
        }
        QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
        if (group->fromXML(node, &error)) {
            pugi::xml_document copy;
            group->toXML(copy.append_child("paths"));
            QVGenFormatPathGroup::create()->fromXML(copy.first_child(), &error);
        }
        QVGenFormatPencilMark* mark = QVGenFormatPencilMark::create();
        if (mark->fromXML(node, &error)) {
            pugi::xml_document copy;
            mark->toXML(copy.append_child("mark"));
            QVGenFormatPencilMark::create()->fromXML(copy.first_child(), &error);
        }
        return true;
    }
    QVGenModelMutableBlocksMap* blocks = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared first and so emptied last, after the walker that points at the pooled map is gone.
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    // A document with a parse error is dropped whole, not read up to the error.
    if (!document.load_buffer(data, size))
        return 0;
    ReadEveryElement walker;
    walker.blocks = QVGenModelMutableBlocksMap::create();
    document.traverse(walker);
    for (int i = 0; i < walker.blocks->getBlocksCount(); ++i)
        walker.blocks->blockSumByIndex(i);
    return 0;
}
