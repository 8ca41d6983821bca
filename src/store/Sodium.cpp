#include "store/Sodium.h"

#include "core/AppErrors.h"

#include <sodium.h>

void RequireSodium()
{
    // sodium_init is safe to call again; a negative result means it could not start.
    static const bool started = sodium_init() >= 0;
    if (!started)
        throw EAppError(QStringLiteral("The cryptography library could not be started"));
}
