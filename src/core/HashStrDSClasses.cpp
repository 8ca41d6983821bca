/*
 * Holds a caption text; setting an equal text leaves the stored one as it is.
 */
#include "core/HashStrDSClasses.h"

void THashStr::SetValue(const QString& value)
{
    if (FValue == value)
        return;
    FValue = value;
}
