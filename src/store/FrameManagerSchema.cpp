// The data manager's upgrade of an older database at start (the steps are in SchemaSteps.cpp).
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/DatabaseBackup.h"
#include "store/FrameManagerSql.h"
#include "store/Progress.h"
#include "store/SchemaSteps.h"

#include <QDateTime>
#include <QFileInfo>

using namespace FrameManagerSql;

namespace {

// Shared by every TFrameManager in the program, not kept per object. It stays false until
// SetServerSchemaUpgradeAllowed(true) is called, so UpgradeSchema refuses to touch a server
// database by default.
bool ServerUpgradeAllowed = false;
// Not owned here; the caller keeps the TProgress alive for as long as it stays set. Null means the
// upgrade and its backup report to NoProgress().
TProgress* UpgradeProgress = nullptr;

TProgress& UpgradeProgressOrNone()
{
    return UpgradeProgress ? *UpgradeProgress : NoProgress();
}

} // namespace

void TFrameManager::SetServerSchemaUpgradeAllowed(bool allowed)
{
    ServerUpgradeAllowed = allowed;
}

void TFrameManager::SetUpgradeProgress(TProgress* progress)
{
    UpgradeProgress = progress;
}

// A database without a SchemaVersion table counts as FirstSchemaVersion. So does an empty table.
// Any stored maximum below it is raised to it, so a Max of 0 still reads as FirstSchemaVersion.
int TFrameManager::StoredSchemaVersion()
{
    if (!HasRows(*this, TSqlDialect::TableLookup(), {QStringLiteral("SchemaVersion")}))
        return FirstSchemaVersion;
    Query(QStringLiteral("Select Max(Version) From SchemaVersion "));
    const int version = MainQuery().Eof() ? FirstSchemaVersion : MainQuery().AsInteger(0);
    MainQuery().Close();
    return version < FirstSchemaVersion ? FirstSchemaVersion : version;
}

// The order matters: a newer database is refused, then a server database without permission, then
// a file database is backed up, all before any write. Only then does the transaction start and the
// version get read again under its lock.
void TFrameManager::UpgradeSchema()
{
    const int latest = LatestSchemaVersion();
    const int stored = StoredSchemaVersion();
    if (stored == latest)
        return;
    if (stored > latest)
        throw EAppError(Message(QStringLiteral("SchemaNewer"),
                                QStringLiteral("This database was made for a newer version of the program "
                                               "(schema version %1; this program knows versions up to %2). "
                                               "Start the newer program, or restore a backup made for this "
                                               "one. Nothing was changed."))
                            .arg(stored)
                            .arg(latest));
    // The message names the configured database, or the word DATABASE when no name is set.
    if (MainDataModule->IsServerDatabase() && !ServerUpgradeAllowed)
        throw EAppError(
            Message(QStringLiteral("SchemaUpgradeOnServer"),
                    QStringLiteral("The database on the server has schema version %1 and this program needs "
                                   "version %2. Back it up first with pg_dump (for example: pg_dump -Fc -f "
                                   "before-upgrade.dump %3), then start the program once with "
                                   "--upgrade-database to upgrade it. Nothing was changed."))
                .arg(stored)
                .arg(latest)
                .arg(MainDataModule->Settings().Name.isEmpty() ? QStringLiteral("DATABASE")
                                                               : MainDataModule->Settings().Name));
    // The backup is made before the transaction is opened, so a failed or cancelled backup throws
    // before any step has run.
    if (!MainDataModule->IsServerDatabase())
        BackUpBeforeUpgrade(stored);

    TProgressStage stage(
        UpgradeProgressOrNone(),
        ProgressText(QStringLiteral("SchemaUpgrade"), QStringLiteral("Upgrading the database...")), 0, false);
    TTransaction transaction(*MainDataModule);
    // Another desk may have upgraded while this one waited for the write lock.
    const int start = StoredSchemaVersion();
    if (start < latest) {
        // Steps run from the version read under the lock up to the latest. A statement without
        // parameters goes through ExecSchemaSQL; one with parameters goes through Execute.
        ApplySchemaSteps(start, TSqlDialect::Engine(),
                         [this](const QString& sql, const QVariantList& params) {
                             if (params.isEmpty())
                                 MainDataModule->ExecSchemaSQL(sql);
                             else
                                 Execute(sql, params);
                         });
    }
    // If any step throws, this Commit is never reached, so no step before the failing one is
    // committed either.
    transaction.Commit();
}

// Beside the database: "ZDB.db" of version 1 is kept as "ZDB-v1-20240601143000.bak".
void TFrameManager::BackUpBeforeUpgrade(int fromVersion)
{
    // completeBaseName drops only the last suffix, so "ZDB.old.db" gives "ZDB.old-v1-….bak" in the
    // same folder.
    const QFileInfo database(MainDataModule->ConnectedDatabasePath());
    const QString target = database.absolutePath() + QLatin1Char('/') + database.completeBaseName() +
                           QStringLiteral("-v%1-%2.bak")
                               .arg(fromVersion)
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    // Only Done lets the upgrade go on; Cancelled and every other outcome throw with "Nothing was
    // changed".
    const TBackupOutcome outcome = TDatabaseBackup::BackupTo(target, UpgradeProgressOrNone());
    if (outcome == TBackupOutcome::Done)
        return;
    if (outcome == TBackupOutcome::Cancelled)
        throw EAppError(
            Message(QStringLiteral("SchemaUpgradeStopped"),
                    QStringLiteral("The database must be upgraded for this version of the program; "
                                   "the upgrade was stopped during its backup. Nothing was changed.")));
    throw EAppError(Message(QStringLiteral("SchemaBackupFailed"),
                            QStringLiteral("The database must be upgraded for this version of the program, "
                                           "but its backup %1 could not be written first. Make room or "
                                           "allow writing in that folder and start again. Nothing was "
                                           "changed."))
                        .arg(target));
}
