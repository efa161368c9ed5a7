#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <string_view>

// The payload of every model notification: its own name (observers of
// several names tell them apart by it), the board that posted it and, for
// cell changes and selection, the cell and its values.
class QVGenModelUpdateNotification : public engine::Ref {
public:
    // Autoreleased; cell index -1, no values.
    static QVGenModelUpdateNotification* create(std::string_view name, engine::Ref* sender);
    // Autoreleased.
    static QVGenModelUpdateNotification* create(std::string_view name, engine::Ref* sender, int cellIndex,
                                                engine::Ref* oldValue, engine::Ref* newValue);

    virtual engine::String* getName() const { return name_; }
    virtual engine::Ref* getSender() const { return sender_; }
    // -1 when not given.
    virtual int getCellIndex() const { return cellIndex_; }
    // Null when not given.
    virtual engine::Ref* getOldValue() const { return oldValue_; }
    virtual engine::Ref* getNewValue() const { return newValue_; }

private:
    QVGenModelUpdateNotification(std::string_view name, engine::Ref* sender, int cellIndex, engine::Ref* oldValue,
                                 engine::Ref* newValue);

    engine::RefPtr<engine::String> name_;
    engine::RefPtr<engine::Ref> sender_;
    int cellIndex_;
    engine::RefPtr<engine::Ref> oldValue_;
    engine::RefPtr<engine::Ref> newValue_;
};
