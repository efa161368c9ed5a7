/*
 * Builds notification payloads through one private constructor; the short create fills in cell
 * index -1 and null values, so observers can read the same getters in both cases.
 */
#include "generic/model/QVGenModelUpdateNotification.h"

// The RefPtr members hold references to the sender and both values, so these stay valid as long as
// the payload does.
QVGenModelUpdateNotification::QVGenModelUpdateNotification(std::string_view name, engine::Ref* sender, int cellIndex,
                                                           engine::Ref* oldValue, engine::Ref* newValue)
    : name_(engine::String::create(name)), sender_(sender), cellIndex_(cellIndex), oldValue_(oldValue),
      newValue_(newValue)
{
}

QVGenModelUpdateNotification* QVGenModelUpdateNotification::create(std::string_view name, engine::Ref* sender)
{
    return engine::autoreleased(new QVGenModelUpdateNotification(name, sender, -1, nullptr, nullptr));
}

QVGenModelUpdateNotification* QVGenModelUpdateNotification::create(std::string_view name, engine::Ref* sender,
                                                                   int cellIndex, engine::Ref* oldValue,
                                                                   engine::Ref* newValue)
{
    return engine::autoreleased(new QVGenModelUpdateNotification(name, sender, cellIndex, oldValue, newValue));
}
