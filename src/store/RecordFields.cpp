/*
 * Raises the record reader's error for a column missing from a query result.
 */
#include "store/RecordFields.h"

void RaiseFieldNotFound(const char* name)
{
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(QLatin1String(name)));
}
