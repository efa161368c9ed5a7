/*
 * Asks for the family name at each call, so the fallback tag gives way once a name is known.
 */
#include "app/AppLog.h"

#include "app/utils/QVAppUtils.h"

const char* appLogTag()
{
    engine::String* family = QVAppUtils::getFamilyName();
    return family->empty() ? "dapplo" : family->getCString();
}
