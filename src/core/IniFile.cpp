#include "core/IniFile.h"

#include "core/AppErrors.h"

#include <QFile>
#include <QSaveFile>
#include <limits>

namespace {

bool BreaksLine(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

const QChar ByteOrderMark(0xFEFF);

bool IsComment(const QString& trimmedLine)
{
    return trimmedLine.startsWith(u';') || trimmedLine.startsWith(u'#');
}

// The section a line opens ("[Config]" gives "Config"), or nothing when it opens none.
std::optional<QString> SectionOfLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const int close = trimmed.indexOf(u']');
    const int end = close < 0 ? trimmed.size() : close;
    return trimmed.mid(1, end - 1).trimmed();
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<QString> KeyOfLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || IsComment(trimmed) || trimmed.startsWith(u'['))
        return std::nullopt;
    const int equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

QString ValueOfLine(const QString& line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    value.truncate(TIniFile::MaxValueLength);
    return value;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section sits in the file: its heading line and the line after its last key or comment
// (the place for a new key), or nothing when the file lacks it. The first of equal sections wins.
struct TSectionSpan {
    int Heading = -1;
    int End = -1;
};

std::optional<TSectionSpan> FindSection(const QStringList& lines, const QString& section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = SectionOfLine(lines[i]);
        if (!name || !SameName(*name, section))
            continue;
        TSectionSpan span{i, i + 1};
        for (int j = i + 1; j < lines.size() && !SectionOfLine(lines[j]); ++j) {
            if (!lines[j].trimmed().isEmpty())
                span.End = j + 1;
        }
        return span;
    }
    return std::nullopt;
}

int FindKeyLine(const QStringList& lines, const TSectionSpan& span, const QString& key)
{
    for (int i = span.Heading + 1; i < span.End; ++i) {
        const std::optional<QString> name = KeyOfLine(lines[i]);
        if (name && SameName(*name, key))
            return i;
    }
    return -1;
}

std::optional<qint64> ParseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 result = 0;
    for (QChar c : digits) {
        const int digit = c.isDigit() ? c.unicode() - '0'
                          : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f')
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        result = result * base + digit;
        if (result > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return result;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

std::optional<int> TIniFile::ParseInteger(const QString& text)
{
    if (text.size() >= 3 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
        // Hexadecimal takes the 32 bits as they stand, so 0xFFFFFFFF is -1.
        const std::optional<qint64> value = ParseDigits(QStringView(text).mid(2), 16);
        if (!value)
            return std::nullopt;
        return static_cast<int>(static_cast<quint32>(*value));
    }
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    const std::optional<qint64> value = ParseDigits(digits, 10);
    if (!value)
        return std::nullopt;
    const qint64 signedValue = negative ? -*value : *value;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(signedValue);
}

std::optional<QString> TIniFile::ReadValue(const QString& section, const QString& key) const
{
    const TContent content = Load();
    const std::optional<TSectionSpan> span = FindSection(content.Lines, section);
    if (!span)
        return std::nullopt;
    const int line = FindKeyLine(content.Lines, *span, key);
    if (line < 0)
        return std::nullopt;
    return ValueOfLine(content.Lines[line]);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return ReadValue(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = ReadValue(section, key);
    if (!text)
        return defaultValue;
    return ParseInteger(*text).value_or(defaultValue);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A file that exists but cannot be read must not be replaced by one holding only this key.
    if (QFile::exists(FFileName) && !QFile(FFileName).open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("Unable to write to ") + FFileName);
    // A line break would end the line early and let the rest of the text stand as keys or
    // sections of their own (a currency symbol could rewrite DBName): such a value is refused.
    if (BreaksLine(section) || BreaksLine(key) || BreaksLine(value) || key.contains(u'=') ||
        section.contains(u']'))
        throw EAppError(QStringLiteral("Unable to write to ") + FFileName);
    TContent content = Load();
    const QString keyLine = key + u'=' + value;
    const std::optional<TSectionSpan> span = FindSection(content.Lines, section);
    if (!span) {
        content.Lines << u'[' + section + u']' << keyLine;
    } else {
        const int line = FindKeyLine(content.Lines, *span, key);
        if (line >= 0)
            content.Lines[line] = keyLine;
        else
            content.Lines.insert(span->End, keyLine);
    }
    Save(content);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

TIniFile::TContent TIniFile::Load() const
{
    TContent content;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(ByteOrderMark)) {
        content.ByteOrderMark = true;
        text.remove(0, 1);
    }
    if (text.contains(QLatin1String("\r\n")))
        content.LineBreak = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.Lines = text.split(u'\n');
    // A final line break leaves an empty last piece that is not a line of the file.
    if (!content.Lines.isEmpty() && content.Lines.constLast().isEmpty())
        content.Lines.removeLast();
    return content;
}

void TIniFile::Save(const TContent& content) const
{
    QString text = content.ByteOrderMark ? QString(ByteOrderMark) : QString();
    for (const QString& line : content.Lines)
        text += line + content.LineBreak;
    QSaveFile file(FFileName);
    // A writable file in a folder that is not writable can still be rewritten in place.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EAppError(QStringLiteral("Unable to write to ") + FFileName);
}
