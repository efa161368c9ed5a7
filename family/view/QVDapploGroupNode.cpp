#include "family/view/QVDapploGroupNode.h"

#include "engine/base/AutoreleasePool.h"
#include "generic/model/QVGenModelIntSet.h"

// TODO(view nodes): the whole file.
QVDapploGroupNode* QVDapploGroupNode::create()
{
    auto* node = new QVDapploGroupNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}
QVDapploGroupNode::QVDapploGroupNode() = default;
QVDapploGroupNode::~QVDapploGroupNode() = default;
bool QVDapploGroupNode::init() { return engine::Node::init(); }
void QVDapploGroupNode::setGroup(QVGenModelIntSet* newGroup) { group = newGroup; }
void QVDapploGroupNode::clearOutline()
{
    outlinePoints.clear();
    stripSizes.clear();
    stripCount = 0;
    hasOutline = false;
}
void QVDapploGroupNode::buildOutlineWithBoard(const QVDapploGuiBoard*) { clearOutline(); }
void QVDapploGroupNode::draw(engine::NodeRenderer&) {}
