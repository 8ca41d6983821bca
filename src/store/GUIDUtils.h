#pragma once

#include <QString>

// A new identifier in registry format: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
QString NewGUIDString();
