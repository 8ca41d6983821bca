/*
 * Raises the error that TOwningList's index checks throw.
 */
#include "store/ListClasses.h"

void RaiseListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
