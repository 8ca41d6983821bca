/*
 * Keeps the program's settings in Config.ini under a data folder, through one ini file object made
 * in the constructor. Single reads and writes swallow every error: a read falls back to the
 * caller's default and a write answers false. The column-width calls go straight to the ini file,
 * so their errors reach the caller.
 */
#include "core/ConfigManagerClasses.h"

#include "core/AppErrors.h"
#include "core/IniFile.h"
#include "core/InstallFolderUtils.h"

// Null until the start-up creates the manager; code using it must run after that.
TConfigManager* ConfigManager = nullptr;

TConfigManager::TConfigManager() : TConfigManager(GetDataFolder()) {}

TConfigManager::TConfigManager(const QString& dataFolder)
    : FDataFolder(dataFolder), FIniFile(std::make_unique<TIniFile>(dataFolder + QStringLiteral("Config.ini")))
{
}

TConfigManager::~TConfigManager() = default;

QString TConfigManager::DataFolder() const
{
    return FDataFolder;
}

QString TConfigManager::ConfigFileName() const
{
    return FIniFile->FileName();
}

QString TConfigManager::ReadString(const QString& section, const QString& key,
                                   const QString& defaultValue) const
{
    // Any exception yields the default, so an unreadable file reads like an unset key.
    try {
        return FIniFile->ReadString(section, key, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

int TConfigManager::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    try {
        return FIniFile->ReadInteger(section, key, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

bool TConfigManager::WriteString(const QString& section, const QString& key, const QString& value)
{
    try {
        FIniFile->WriteString(section, key, value);
        return true;
    } catch (...) {
        return false;
    }
}

void TConfigManager::LoadColumnWidths(const QString& section, IColumnWidthList& view) const
{
    // Widths are found by column name, not position; a column with no stored width gets
    // DefaultWidth.
    for (int i = 0; i < view.ColumnCount(); ++i)
        view.SetColumnWidth(
            i, FIniFile->ReadInteger(section, view.ColumnName(i), IColumnWidthList::DefaultWidth));
}

void TConfigManager::SaveColumnWidths(const QString& section, const IColumnWidthList& view)
{
    // Nothing catches here: a failing write stops the loop, and the columns before it stay
    // written.
    for (int i = 0; i < view.ColumnCount(); ++i)
        FIniFile->WriteInteger(section, view.ColumnName(i), view.ColumnWidth(i));
}
