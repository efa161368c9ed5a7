#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

#include <string_view>

// Data types of the board's history entries.
extern const char* const HISTORY_GROUP_START; // "group_start"
extern const char* const HISTORY_GROUP_END;   // "group_end"
extern const char* const HISTORY_DEFAULT;     // "default": a cell change

// A plain history entry; the board uses plain entries as the markers that
// open and close a group of changes.
class QVGenModelHistoryNode : public engine::Ref {
public:
    // Autoreleased.
    static QVGenModelHistoryNode* create(std::string_view dataType);

    virtual engine::String* getDataType() const { return dataType_; }
    virtual void init(std::string_view dataType);
    // Reads `dataType`. False, with "generic/model/QVGenModelHistoryNode::
    // initWithCoder: dataType empty" in `error`, when it is absent; the data
    // type is then "".
    virtual bool initWithCoder(pugi::xml_node node, engine::String** error);
    // Appends `dataType`.
    virtual void encodeWithCoder(pugi::xml_node node) const;

    bool isDataType(std::string_view dataType) const { return dataType_ && dataType_->isEqual(dataType); }

protected:
    QVGenModelHistoryNode() = default;

private:
    engine::RefPtr<engine::String> dataType_;
};
