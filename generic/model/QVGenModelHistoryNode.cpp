/*
 * Creates history entries that carry one data type string and keeps that string in XML as a single
 * attribute, so what encodeWithCoder writes initWithCoder can read back.
 */
#include "generic/model/QVGenModelHistoryNode.h"

const char* const HISTORY_GROUP_START = "group_start";
const char* const HISTORY_GROUP_END = "group_end";
const char* const HISTORY_DEFAULT = "default";

QVGenModelHistoryNode* QVGenModelHistoryNode::create(std::string_view dataType)
{
    auto* node = new QVGenModelHistoryNode();
    node->init(dataType);
    return engine::autoreleased(node);
}

void QVGenModelHistoryNode::init(std::string_view dataType) { dataType_ = engine::String::create(dataType); }

bool QVGenModelHistoryNode::initWithCoder(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute attribute = node.attribute("dataType");
    // Assigned before the check: pugixml returns an empty string for a missing attribute, so
    // getDataType still has a string to return after a failure.
    dataType_ = engine::String::create(attribute.value());
    // Tests presence, not content, so an attribute that exists but is empty is accepted.
    if (!attribute) {
        if (error)
            *error = engine::String::createWithFormat("%s::%s: %s empty", "generic/model/QVGenModelHistoryNode",
                                                      "initWithCoder", "dataType");
        return false;
    }
    return true;
}

void QVGenModelHistoryNode::encodeWithCoder(pugi::xml_node node) const
{
    node.append_attribute("dataType") = dataType_ ? dataType_->getCString() : "";
}
