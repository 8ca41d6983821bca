/*
 * Makes new upper-case, braced identifiers from random UUIDs.
 */
#include "store/GUIDUtils.h"

#include <QUuid>

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
