// The data manager: construction, statement runners, counters and captions. Each record kind's
// operations are in a file of their own (FrameManagerUsers, -Setup, -Reservations, -Queries).
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/HashClasses.h"
#include "core/HashStrDSClasses.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/ChangeFeed.h"
#include "store/DatabaseFileCheck.h"
#include "store/FrameManagerSql.h"
#include "store/SysUserDSClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace FrameManagerSql;

TFrameManager* FrameManager = nullptr;

// --- construction and statement runners ---------------------------------------------------

TFrameManager::TFrameManager()
    : FCurrentUser(std::make_unique<TSysUser>()), FCaptions(std::make_unique<THashTable>()),
      FChanges(std::make_unique<TChangeFeed>(*this))
{
    MainDataModule->Connect();
    try {
        LoadUsers();
    } catch (const EDatabaseError&) {
        MainDataModule->Disconnect();
        // A server says why in its own words; a database file is looked at to tell the user.
        if (MainDataModule->IsServerDatabase())
            throw;
        throw EDatabaseError(StartupErrorText());
    }
    try {
        RefuseReadOnlyDatabaseFile();
        LoadCaptions();
        UpgradeSchema();
        EnsureOccupationIndex();
        FChanges->Attach();
    } catch (...) {
        MainDataModule->Disconnect();
        throw;
    }
}

// "database error" stays the first line; under it the file and what is wrong with it, so that
// the user can act.
QString TFrameManager::StartupErrorText() const
{
    const QString path = MainDataModule->ConnectedDatabasePath();
    const QString problem = DatabaseFileStateText(CheckDatabaseFile(path), path);
    const QString first = QStringLiteral("database error");
    return problem.isEmpty() ? first : first + QLatin1Char('\n') + problem;
}

// Every step at a desk writes (the login, a booking's code, every OK): on a database it cannot
// write, the receptionist would find out only when a booking typed in full fails to save. So the
// program does not start, and says which file or folder and why.
void TFrameManager::RefuseReadOnlyDatabaseFile() const
{
    if (MainDataModule->IsServerDatabase())
        return;
    const QString path = MainDataModule->ConnectedDatabasePath();
    const QFileInfo file(path);
    QString problem;
    if (!QFile(path).open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        problem =
            QStringLiteral("The database file %1 is read-only for this user, so nothing could be saved. "
                           "Let this user write it (or copy it to a folder the user can write and "
                           "point DBName at it), then start the program again.")
                .arg(file.absoluteFilePath());
    } else {
        // The engine writes its journal beside the file while it saves.
        QTemporaryFile probe(file.absolutePath() + QStringLiteral("/.ostrakon-write-check-XXXXXX"));
        if (!probe.open())
            problem = QStringLiteral("The folder %1 that holds the database is read-only for this user; the "
                                     "database keeps its journal there while it saves, so nothing could be "
                                     "saved. Let this user write the folder, then start the program again.")
                          .arg(file.absolutePath());
    }
    if (!problem.isEmpty())
        throw EDatabaseError(QStringLiteral("database error\n") + problem);
}

TFrameManager::~TFrameManager()
{
    FCurrentUser.reset();
    FUsers.reset();
    FCaptions.reset();
    FChanges.reset();
    MainDataModule->Disconnect();
}

void TFrameManager::Query(const QString& sql, const QVariantList& params)
{
    MainDataModule->OpenSQL(MainQuery(), sql, params);
}

void TFrameManager::Execute(const QString& sql, const QVariantList& params)
{
    MainDataModule->ExecSQL(MainQuery(), sql, params);
}

TDataSet& TFrameManager::MainQuery() const
{
    return MainDataModule->MainQuery();
}

int TFrameManager::NextNameCount(const QString& name)
{
    // One statement takes the number and moves the counter on, under the write lock, so two
    // desks drawing at once never get the same number, and a failed update hands out nothing.
    TTransaction transaction(*MainDataModule);
    const QString count = TSqlDialect::QuoteIdentifier(QStringLiteral("Count"));
    Query(QStringLiteral("Update NameCount Set %1 = %1 + 1 Where Name = ? Returning %1 ").arg(count),
          {TextValue(name)});
    int result = 1;
    if (!MainQuery().Eof()) {
        result = MainQuery().AsInteger(0) - 1;
        MainQuery().Close();
    } else {
        MainQuery().Close();
        Execute(QStringLiteral("Insert Into NameCount(Name, %1) Values(?, ?) ").arg(count),
                {TextValue(name), 2});
    }
    transaction.Commit();
    return result;
}

// --- captions ------------------------------------------------------------------------------

void TFrameManager::LoadCaptions()
{
    FCaptions->Clear();
    const int language = ConfigManager->ReadInteger(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1);
    Query(QStringLiteral("Select SectionName, CaptionName, Value From SysCaption Where LangIndex = ? "),
          {language});
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto caption = std::make_unique<THashStr>();
        try {
            caption->SetValue(rows.FieldAsString(QStringLiteral("Value")));
            const QString key = rows.FieldAsString(QStringLiteral("SectionName")) + QLatin1Char('_') +
                                rows.FieldAsString(QStringLiteral("CaptionName"));
            FCaptions->Add(key, caption.release());
        } catch (...) {
            // A row that cannot be read is skipped; the others still load.
        }
    }
    MainDataModule->SetBusyMessage(
        Message(QStringLiteral("DatabaseBusy"),
                QStringLiteral("Another desk is busy saving and did not finish in time. Please try again.")));
    MainDataModule->SetConnectionLostMessages(
        Message(QStringLiteral("ConnectionLost"), TMainDataModule::DefaultLostDuringTransactionMessage()),
        Message(QStringLiteral("ConnectionLostBetween"),
                TMainDataModule::DefaultLostBetweenTransactionsMessage()));
}

QString TFrameManager::Message(const QString& captionName, const QString& defaultText) const
{
    QString text;
    GetCaption(QStringLiteral("FrameManager"), captionName, text, defaultText);
    return text;
}

void TFrameManager::GetCaption(const QString& sectionName, const QString& captionName, QString& text,
                               const QString& defaultText) const
{
    text = defaultText;
    const auto* caption =
        static_cast<const THashStr*>(FCaptions->Get(sectionName + QLatin1Char('_') + captionName));
    if (caption)
        text = caption->Value();
}
