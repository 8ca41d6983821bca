/*
 * Writes an exported grid to a file. Each Write function has its writer encode the whole table
 * into bytes, and SaveFileContent stores them through QSaveFile, turning every failure into an
 * EAppError that names the file.
 */
#include "export/GridExport.h"

#include "core/AppErrors.h"
#include "export/HtmlWriter.h"
#include "export/TextWriter.h"
#include "export/XlsWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void ThrowWriteError(const QString& fileName, const QString& reason)
{
    throw EAppError(
        QStringLiteral("Cannot write the file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

QString ForceExtension(const QString& fileName, const QString& extension)
{
    QString suffix = extension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot counts only inside the last path part and not as its first character. So "list.txt"
    // with "xls" gives "list.xls", while "old.dir/report" and ".profile" simply gain ".xls".
    const bool hasExtension = lastDot > nameStart;
    const QString stem = hasExtension ? fileName.left(lastDot) : fileName;
    return stem + QLatin1Char('.') + suffix;
}

void SaveFileContent(const QString& fileName, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ThrowWriteError(fileName, file.errorString());
    if (file.write(content) != content.size()) {
        // The reason is read first so that the message reports the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        ThrowWriteError(fileName, reason);
    }
    if (!file.commit())
        ThrowWriteError(fileName, file.errorString());
}

void WriteExcelFile(const TExportTable& table, const QString& fileName, TProgress& progress)
{
    SaveFileContent(fileName, TXlsWriter::Encode(table, progress));
}

void WriteHtmlFile(const TExportTable& table, const QString& fileName, TProgress& progress)
{
    const QFileInfo info(fileName);
    // A name such as ".html" has no base name, so its whole file name becomes the title.
    const QString title = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    SaveFileContent(fileName, THtmlWriter::Encode(table, title, progress));
}

void WriteTextFile(const TExportTable& table, const QString& fileName, TProgress& progress)
{
    SaveFileContent(fileName, TTextWriter::Encode(table, progress));
}
