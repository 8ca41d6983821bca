#include "store/DatabaseRestore.h"

#include "core/AppErrors.h"
#include "core/SqlDialect.h"
#include "store/DatabaseSetup.h"
#include "store/SchemaSteps.h"
#include "store/SqliteDeadline.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

namespace {

QString FileUri(const QString& path, const char* mode)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

// A new private file in the folder, kept after this function; empty when none can be made.
QString NewPrivateFile(const QString& folder, const QString& pattern)
{
    QTemporaryFile file(folder + pattern);
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

void Run(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql))
        throw EDatabaseError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError(query.lastError().text());
}

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The names of a table's columns in the schema ("main" or "backup").
QStringList ColumnsOf(QSqlQuery& query, const QString& schema, const QString& table)
{
    // Both names are the program's own: the schema's alias and a table of its schema script.
    Run(query, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, Quoted(table)));
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString();
    return columns;
}

int CountRows(QSqlQuery& query, const QString& schema, const QString& table)
{
    Run(query, QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, Quoted(table)));
    return query.next() ? query.value(0).toInt() : -1;
}

// Copies the rows of one program table: the columns both schemas have, as values. A table the
// backup holds only as a view has no rows of its own and stays empty. Returns the rows copied.
int CopyTable(QSqlQuery& query, const QString& table)
{
    Run(query,
        QStringLiteral(
            "SELECT type FROM backup.sqlite_master WHERE name = ? COLLATE NOCASE AND type = 'table'"),
        {table});
    if (!query.next())
        return 0;
    const QStringList theirs = ColumnsOf(query, QStringLiteral("backup"), table);
    QStringList shared;
    for (const QString& column : ColumnsOf(query, QStringLiteral("main"), table)) {
        if (theirs.contains(column, Qt::CaseInsensitive))
            shared << Quoted(column);
    }
    const QString columns = shared.join(QStringLiteral(", "));
    Run(query,
        QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM backup.%1").arg(Quoted(table), columns));
    const int copied = CountRows(query, QStringLiteral("main"), table);
    if (copied != CountRows(query, QStringLiteral("backup"), table))
        throw EDatabaseError(QStringLiteral("The rows of %1 do not match the backup").arg(table));
    return copied;
}

// The program's tables whose rows are data: every table of its schema but the record of the
// schema's own version, which belongs to the database being built.
QStringList DataTables()
{
    QStringList tables = SchemaTables() + SchemaStepTables();
    tables.removeAll(QStringLiteral("SchemaVersion"));
    return tables;
}

// The version of the backup's schema; the first when it records none.
int BackupSchemaVersion(QSqlQuery& query)
{
    Run(query,
        QStringLiteral("SELECT 1 FROM backup.sqlite_master WHERE name = 'SchemaVersion' COLLATE NOCASE "
                       "AND type = 'table'"));
    if (!query.next())
        return FirstSchemaVersion;
    Run(query, QStringLiteral("SELECT max(Version) FROM backup.SchemaVersion"));
    return query.next() && !query.value(0).isNull() ? query.value(0).toInt() : FirstSchemaVersion;
}

// The restore's progress in thousandths: the copy of the backup's bytes, its examination, the
// rows copied table by table, and the check of the database built.
const qint64 CopyEnds = 300;
const qint64 ExaminationEnds = 500;
const qint64 TablesEnd = 900;
const qint64 PerMille = 1000;

} // namespace

TDatabaseRestore::TDatabaseRestore(const QString& backupFile, const QString& dataFolder, int timeLimitMs)
    : FBackupFile(backupFile), FDataFolder(dataFolder), FDeadline(timeLimitMs)
{
}

TDatabaseRestore::~TDatabaseRestore()
{
    if (!FExaminedCopy.isEmpty())
        QFile::remove(FExaminedCopy);
    if (!FRestoredCopy.isEmpty())
        QFile::remove(FRestoredCopy);
}

QDateTime TDatabaseRestore::BackupTime() const
{
    return QFileInfo(FBackupFile).lastModified();
}

TDatabaseFileState TDatabaseRestore::Prepare(TProgress& progress)
{
    QFile source(FBackupFile);
    if (!QFileInfo(FBackupFile).isFile() || !source.open(QIODevice::ReadOnly))
        return TDatabaseFileState::CannotRead;
    source.close();
    // Until the restored database is put in place, stopping leaves everything as it was.
    TProgressStage stage(progress,
                         ProgressText(QStringLiteral("RestoreRead"), QStringLiteral("Reading the backup...")),
                         PerMille, true);
    FStopped = false;
    if (!CopyBackupBytes(progress)) {
        return FStopped                 ? TDatabaseFileState::Stopped
               : FDeadline.hasExpired() ? TDatabaseFileState::TooSlow
                                        : TDatabaseFileState::Usable;
    }
    const int remaining = static_cast<int>(qMax<qint64>(1, FDeadline.remainingTime()));
    const TDatabaseFileState state = CheckDatabaseFile(FExaminedCopy, remaining, &progress, CopyEnds);
    if (state != TDatabaseFileState::Usable)
        return state;
    return BuildRestoredDatabase(progress);
}

// The backup is read once, into a file only the restore uses, so that what is examined is what
// is copied, whatever happens to the chosen file meanwhile.
bool TDatabaseRestore::CopyBackupBytes(TProgress& progress)
{
    FExaminedCopy = NewPrivateFile(FDataFolder, QStringLiteral(".restore-XXXXXX.part"));
    if (FExaminedCopy.isEmpty())
        return false;
    QFile source(FBackupFile);
    QFile copy(FExaminedCopy);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 size = qMax<qint64>(1, source.size());
    while (!source.atEnd()) {
        if (FDeadline.hasExpired())
            return false;
        if (!progress.Advance(source.pos() * CopyEnds / size)) {
            FStopped = true;
            return false;
        }
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (copy.write(chunk) != chunk.size())
            return false;
    }
    return copy.flush();
}

TDatabaseFileState TDatabaseRestore::BuildRestoredDatabase(TProgress& progress)
{
    const QString target = NewPrivateFile(FDataFolder, QStringLiteral(".restore-XXXXXX.db.part"));
    if (target.isEmpty())
        return TDatabaseFileState::Usable;
    FRestoredCopy = target;
    const QString connectionName = QStringLiteral("ostrakon-restore-") + QUuid::createUuid().toString();
    bool built = false;
    bool tooSlow = false;
    bool newer = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(TSqlDialect::DriverName(TSqlEngine::SQLite), connectionName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(FileUri(target, "rw"));
        if (db.open()) {
            TSqliteDeadline deadline(db, static_cast<int>(qMax<qint64>(1, FDeadline.remainingTime())));
            deadline.ReportTo(progress, ExaminationEnds);
            try {
                QSqlQuery query(db);
                Run(query, QStringLiteral("ATTACH DATABASE ? AS backup"), {FileUri(FExaminedCopy, "ro")});
                newer = BackupSchemaVersion(query) > LatestSchemaVersion();
                if (newer)
                    throw EAppError(QStringLiteral("The backup is of a newer version"));
                if (!db.transaction())
                    throw EDatabaseError(db.lastError().text());
                // The latest schema, as a new database has it: the first version's script, then
                // every upgrade step, which also records the version.
                CreateSchema(db, TSqlEngine::SQLite);
                ApplySchemaSteps(
                    FirstSchemaVersion, TSqlEngine::SQLite,
                    [&query](const QString& sql, const QVariantList& values) { Run(query, sql, values); });
                const QStringList tables = DataTables();
                for (int i = 0; i < tables.size(); ++i) {
                    deadline.ReportTo(progress,
                                      ExaminationEnds + (TablesEnd - ExaminationEnds) * i / tables.size());
                    FRowCounts[tables[i]] = CopyTable(query, tables[i]);
                }
                if (!db.commit())
                    throw EDatabaseError(db.lastError().text());
                Run(query, QStringLiteral("DETACH DATABASE backup"));
                built = true;
            } catch (const EAppError&) {
                db.rollback();
            }
            tooSlow = deadline.Expired();
            FStopped = deadline.Stopped();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    TDatabaseFileState state = FStopped  ? TDatabaseFileState::Stopped
                               : tooSlow ? TDatabaseFileState::TooSlow
                               : newer   ? TDatabaseFileState::Newer
                                         : TDatabaseFileState::Damaged;
    if (built && !tooSlow && !FStopped)
        state = CheckDatabaseFile(target, static_cast<int>(qMax<qint64>(1, FDeadline.remainingTime())),
                                  &progress, TablesEnd);
    if (state != TDatabaseFileState::Usable) {
        QFile::remove(target);
        FRestoredCopy.clear();
    }
    return state;
}

bool TDatabaseRestore::Install(const QString& currentPath, const QString& restoredPath,
                               const QString& replacedPath)
{
    if (FRestoredCopy.isEmpty() || QFileInfo::exists(restoredPath) || QFileInfo::exists(replacedPath))
        return false;
    if (!QFile::rename(currentPath, replacedPath))
        return false;
    if (!QFile::rename(FRestoredCopy, restoredPath)) {
        QFile::rename(replacedPath, currentPath);
        return false;
    }
    QFile::remove(FExaminedCopy);
    FExaminedCopy.clear();
    FInstalledCurrent = currentPath;
    FInstalledRestored = restoredPath;
    FInstalledReplaced = replacedPath;
    FRestoredCopy.clear();
    return true;
}

void TDatabaseRestore::UndoInstall()
{
    if (FInstalledRestored.isEmpty())
        return;
    QFile::remove(FInstalledRestored);
    QFile::rename(FInstalledReplaced, FInstalledCurrent);
    FInstalledRestored.clear();
}
