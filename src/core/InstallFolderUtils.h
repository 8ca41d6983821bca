#pragma once

#include <QString>

// The shared data folder of this desktop (the XDG data folder), without a trailing '/'; empty
// when the platform cannot tell.
QString GetSpecialFolderPath();
// The folder of the running executable, ending with '/'.
QString GetExecutableFolder();
// The folder that holds Config.ini and the database, ending with '/' unless Install.ini says
// otherwise. Worked out afresh on every call: "DBFolder" in section "Install" of Install.ini next
// to the executable, used exactly as written, else <shared data folder>/Varnholt/Tolmere/.
QString GetDataFolder();
// The same, with Install.ini looked for in executableFolder (with or without a final '/').
QString GetDataFolder(const QString& executableFolder);
