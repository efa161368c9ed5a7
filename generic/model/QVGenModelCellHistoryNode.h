#pragma once

#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenObjectXml.h"

#include <climits>

// A history entry for one cell change: the cell, its value before and after,
// and an optional payload.
class QVGenModelCellHistoryNode : public QVGenModelHistoryNode {
public:
    // Autoreleased. Without a cell: index -2147483648 and null values.
    static QVGenModelCellHistoryNode* create(std::string_view dataType);
    static QVGenModelCellHistoryNode* create(std::string_view dataType, int cellIndex, engine::Ref* fromValue,
                                             engine::Ref* toValue, QVGenObjectXml* payload);
    // Data type "default".
    static QVGenModelCellHistoryNode* create(int cellIndex, engine::Ref* fromValue, engine::Ref* toValue,
                                             QVGenObjectXml* payload);

    // Also forgets the cell, the values and the payload.
    void init(std::string_view dataType) override;
    // Reads `dataType`, then `cellIndex`, `fromValue` and `toValue` (0 when
    // absent, which sets an error text naming the last absent part and gives
    // false), then the `data` child as payload.
    bool initWithCoder(pugi::xml_node node, engine::String** error) override;
    // Appends dataType, cellIndex, fromValue, toValue and a `data` child for
    // a payload.
    void encodeWithCoder(pugi::xml_node node) const override;

    virtual int getCellIndex() const { return cellIndex_; }
    virtual engine::Ref* getFromValue() const { return fromValue_; }
    virtual engine::Ref* getToValue() const { return toValue_; }
    virtual QVGenObjectXml* getData() const { return data_; }
    virtual void init(std::string_view dataType, int cellIndex, engine::Ref* fromValue, engine::Ref* toValue,
                      QVGenObjectXml* payload);

private:
    QVGenModelCellHistoryNode() = default;

    int cellIndex_ = INT_MIN;
    engine::RefPtr<engine::Ref> fromValue_;
    engine::RefPtr<engine::Ref> toValue_;
    engine::RefPtr<QVGenObjectXml> data_;
};
