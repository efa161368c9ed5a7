#include "generic/format/QVGenFormatDifficulty.h"

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

int QVGenFormatDifficulty::getMinValue() { return 1; }
int QVGenFormatDifficulty::getMaxValue() { return 7; }

engine::Array* QVGenFormatDifficulty::getNames()
{
    // Shared by every header for the life of the process, so its objects are
    // marked as such for the leak check.
    static const engine::RefPtr<engine::Array> names = [] {
        engine::Array* table = engine::Array::create();
        table->markProcessLifetime();
        for (const char* name : {"Not available", "Ultra easy", "Very easy", "Easy", "Medium", "Medium plus", "Hard",
                                 "Very hard"}) {
            engine::String* text = engine::String::create(name);
            text->markProcessLifetime();
            table->addObject(text);
        }
        return table;
    }();
    return names;
}
