#pragma once

#include <QString>
#include <memory>

class TIniFile;

// What the column-width settings need of a grid: its columns in order, each with a name and a
// width in pixels. The grid widget implements it.
class IColumnWidthList {
public:
    // What a column without a stored width gets, and what a list that was never laid out writes
    // back: no width anybody chose.
    static constexpr int DefaultWidth = 64;

    virtual ~IColumnWidthList() = default;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int index) const = 0;
    virtual int ColumnWidth(int index) const = 0;
    virtual void SetColumnWidth(int index, int width) = 0;
};

// The settings file Config.ini in the data folder. Nothing is cached: every read goes to the
// file and every write is on disk when the call returns.
class TConfigManager {
public:
    // On the data folder of GetDataFolder().
    TConfigManager();
    // On an explicit data folder (ending with '/'), for tests and tools.
    explicit TConfigManager(const QString& dataFolder);
    ~TConfigManager();

    // The folder Config.ini and the database live in, ending with '/'.
    QString DataFolder() const;
    QString ConfigFileName() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // False when the value could not be stored; never throws.
    bool WriteString(const QString& section, const QString& key, const QString& value);

    // Width of each column from section/column name, default 64.
    void LoadColumnWidths(const QString& section, IColumnWidthList& view) const;
    // Throws EAppError "Unable to write to <Config.ini path>" when a width cannot be written.
    void SaveColumnWidths(const QString& section, const IColumnWidthList& view);

private:
    QString FDataFolder;
    std::unique_ptr<TIniFile> FIniFile;
};

extern TConfigManager* ConfigManager;
