#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An INI file read and written the way the Windows profile functions do it: section and key names
// compare without regard to case, a value is the trimmed text after the first '=' (at most 2047
// characters), and a missing file, section or key reads as absent. Nothing is cached: every read
// parses the file and every write is on disk when the call returns. Lines the program does not
// know (comments, other keys) are kept as they stand.
class TIniFile {
public:
    static constexpr int MaxValueLength = 2047;

    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    // The stored value, or nothing when the file, section or key is missing.
    std::optional<QString> ReadValue(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // "0x1F" (at least three characters) is hexadecimal, otherwise decimal with an optional sign;
    // anything else reads as the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    // Replaces the key's line or adds it at the end of its section, creating the section and the
    // file (never the folder). Throws EAppError "Unable to write to <file>" when that fails.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

    // The integer rule of ReadInteger, on a text already read.
    static std::optional<int> ParseInteger(const QString& text);

private:
    struct TContent {
        QStringList Lines;
        QString LineBreak = QStringLiteral("\n");
        bool ByteOrderMark = false;
    };

    TContent Load() const;
    void Save(const TContent& content) const;

    QString FFileName;
};
