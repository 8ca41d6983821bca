/*
 * Finds the folders the program runs from and keeps its data in. An Install.ini beside the
 * executable can override the data folder through its DBFolder key.
 */
#include "core/InstallFolderUtils.h"

#include "core/IniFile.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

QString WithFinalSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString GetSpecialFolderPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Trailing slashes are dropped, but a lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString GetExecutableFolder()
{
    return WithFinalSlash(QCoreApplication::applicationDirPath());
}

QString GetDataFolder()
{
    return GetDataFolder(GetExecutableFolder());
}

QString GetDataFolder(const QString& executableFolder)
{
    // Without a resolvable shared folder this is "/Varnholt/Tolmere/", from the root.
    const QString computed = GetSpecialFolderPath() + QStringLiteral("/Varnholt/Tolmere/");
    const TIniFile installIni(WithFinalSlash(executableFolder) + QStringLiteral("Install.ini"));
    // A DBFolder key that is present but empty gives empty text, not the computed folder.
    return installIni.ReadString(QStringLiteral("Install"), QStringLiteral("DBFolder"), computed);
}
