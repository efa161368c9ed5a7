/*
 * Holds one cell change as a history entry and converts it to and from XML. Each create overload
 * ends in an init that sets all the fields, and initWithCoder then overwrites them when an entry
 * is read from a file. The base class handles its part first in each of these steps, and the cell,
 * values and payload follow. In memory a value can be any object, but the file form carries
 * integers only.
 */
#include "generic/model/QVGenModelCellHistoryNode.h"

#include "engine/base/Integer.h"

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(std::string_view dataType)
{
    auto* node = new QVGenModelCellHistoryNode();
    node->init(dataType);
    return engine::autoreleased(node);
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(std::string_view dataType, int cellIndex,
                                                             engine::Ref* fromValue, engine::Ref* toValue,
                                                             QVGenObjectXml* payload)
{
    auto* node = new QVGenModelCellHistoryNode();
    node->init(dataType, cellIndex, fromValue, toValue, payload);
    return engine::autoreleased(node);
}

QVGenModelCellHistoryNode* QVGenModelCellHistoryNode::create(int cellIndex, engine::Ref* fromValue,
                                                             engine::Ref* toValue, QVGenObjectXml* payload)
{
    return create(HISTORY_DEFAULT, cellIndex, fromValue, toValue, payload);
}

void QVGenModelCellHistoryNode::init(std::string_view dataType)
{
    // The call must name the base class: init is virtual, so a plain call would come straight back
    // to this override and never end.
    QVGenModelHistoryNode::init(dataType);
    cellIndex_ = INT_MIN;
    fromValue_ = nullptr;
    toValue_ = nullptr;
    data_ = nullptr;
}

void QVGenModelCellHistoryNode::init(std::string_view dataType, int cellIndex, engine::Ref* fromValue,
                                     engine::Ref* toValue, QVGenObjectXml* payload)
{
    QVGenModelHistoryNode::init(dataType);
    cellIndex_ = cellIndex;
    fromValue_ = fromValue;
    toValue_ = toValue;
    data_ = payload;
}

bool QVGenModelCellHistoryNode::initWithCoder(pugi::xml_node node, engine::String** error)
{
    // Without a data type the answer is already false, but the cell and the
    // values are still read, so that such an entry holds 0s rather than no
    // values at all.
    bool complete = QVGenModelHistoryNode::initWithCoder(node, error);
    // Reads one attribute and notes a failure without stopping, so complete can only turn from
    // true to false. Only absence counts: an attribute that is present but holds no number also
    // reads as 0, yet leaves the answer unchanged.
    auto readInt = [&](const char* name) {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            complete = false;
            if (error)
                *error = engine::String::createWithFormat("%s::%s: %s empty", "generic/model/QVGenModelCellHistoryNode",
                                                          "initWithCoder", name);
        }
        return attribute.as_int(0);
    };
    cellIndex_ = readInt("cellIndex");
    fromValue_ = engine::Integer::create(readInt("fromValue"));
    toValue_ = engine::Integer::create(readInt("toValue"));
    // The payload is optional. Without the child the result is not affected, and data_ keeps
    // whatever it held before the call.
    if (pugi::xml_node data = node.child("data"))
        data_ = QVGenObjectXml::create(data);
    return complete;
}

namespace {
int integerValue(const engine::Ref* value)
{
    auto* number = dynamic_cast<const engine::Integer*>(value);
    // A value that is no integer object has no decimal form: it is written as
    // the null value, which no board accepts back.
    return number ? number->getValue() : INT_MIN;
}
} // namespace

void QVGenModelCellHistoryNode::encodeWithCoder(pugi::xml_node node) const
{
    QVGenModelHistoryNode::encodeWithCoder(node);
    node.append_attribute("cellIndex") = cellIndex_;
    // A null value also fails the cast in integerValue and is written as -2147483648. Reading it
    // back gives an integer object with that number, not null.
    node.append_attribute("fromValue") = integerValue(fromValue_);
    node.append_attribute("toValue") = integerValue(toValue_);
    if (data_)
        data_->copyToXmlNode(node.append_child("data"));
}
