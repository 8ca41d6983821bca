/*
 * Keeps a numbered log of the database changes this desk learns of. Each change gets the next
 * generation through Record: its own Announce, another desk's PostgreSQL notification, or a moved
 * SQLite data version. Record keeps only the latest 512 entries and merges the Changed() signals
 * that come before the event loop runs into one. Generation and ChangesSince both call
 * CheckForChanges first, so on SQLite other desks' commits are seen even while no timer runs.
 * Attach must run after every connect: it wires the driver's notification signal and subscribes to
 * the channel, or on SQLite it only takes the starting data version.
 */
#include "store/ChangeFeed.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerClasses.h"

#include <QSqlDriver>

namespace {

// PostgreSQL folds an unquoted channel name to lower case; this one is lower case already.
const QString Channel = QStringLiteral("ostrakon_changes");
// Enough for every change a screen sees between two of its looks; a screen that falls further
// behind reloads.
const int RememberedChanges = 512;

} // namespace

const QString TChangeFeed::ReservationKind = QStringLiteral("Reservation");
const QString TChangeFeed::RoomKind = QStringLiteral("Room");

TChangeFeed::TChangeFeed(TFrameManager& manager, QObject* parent) : QObject(parent), FManager(manager)
{
    FPollTimer.setInterval(PollIntervalMs());
    connect(&FPollTimer, &QTimer::timeout, this, &TChangeFeed::CheckForChanges);
}

TChangeFeed::~TChangeFeed() = default;

void TChangeFeed::Attach()
{
    if (!MainDataModule || !MainDataModule->Connected())
        return;
    if (TSqlDialect::ChangeNotification().isEmpty()) {
        // Gives CheckForChanges a starting point to compare against, so the state at attach time
        // is not reported as a change.
        FDataVersion = ReadDataVersion();
        return;
    }
    QSqlDriver* driver = MainDataModule->Database().driver();
    // A reconnect brings a new driver object; rewiring only then keeps a repeated Attach from
    // connecting the lambda twice and recording each message twice.
    if (driver != FDriver) {
        if (FDriver)
            disconnect(FDriver, nullptr, this, nullptr);
        FDriver = driver;
        connect(FDriver,
                qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(
                    &QSqlDriver::notification),
                this,
                [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                    NotificationArrived(name, int(source), payload);
                });
    }
    if (!FDriver->subscribedToNotifications().contains(Channel))
        FDriver->subscribeToNotification(Channel);
}

void TChangeFeed::Announce(const QString& kind, const QString& id)
{
    const QString statement = TSqlDialect::ChangeNotification();
    if (!statement.isEmpty()) {
        // The payload is "kind id", which NotificationArrived splits at the first blank; since
        // this runs inside the save's transaction, other desks receive it only on commit.
        FManager.Query(statement, {Channel, kind + QLatin1Char(' ') + id});
        FManager.MainQuery().Close();
    }
    // Recorded here at once, because NotificationArrived drops messages whose source is this desk.
    Record(kind, id);
}

void TChangeFeed::Record(const QString& kind, const QString& id)
{
    FEntries.append({++FGeneration, kind, id});
    if (FEntries.size() > RememberedChanges) {
        // Example: with 513 entries forget is 1, and FForgottenUpTo takes the dropped entry's
        // generation, so a caller asking from an earlier generation gets Unknown.
        const int forget = FEntries.size() - RememberedChanges;
        FForgottenUpTo = FEntries.at(forget - 1).Generation;
        FEntries.remove(0, forget);
    }
    SignalChangedSoon();
}

// Watchers hear of a save once it returned (and committed), and of several changes at once once.
void TChangeFeed::SignalChangedSoon()
{
    // A queued emission is already on its way, so this record joins it instead of causing a second
    // Changed().
    if (FSignalPending)
        return;
    FSignalPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FSignalPending = false;
            emit Changed();
        },
        Qt::QueuedConnection);
}

void TChangeFeed::NotificationArrived(const QString& name, int source, const QVariant& payload)
{
    // This desk's own messages were recorded when it announced them.
    if (name != Channel || source == int(QSqlDriver::SelfSource))
        return;
    const QString text = payload.toString();
    const int blank = text.indexOf(QLatin1Char(' '));
    // A payload with no blank, or one starting with a blank, names no kind, so it is recorded as
    // an unnamed change that ChangesSince reports as Unknown.
    if (blank <= 0)
        Record(QString(), QString());
    else
        Record(text.left(blank), text.mid(blank + 1));
}

qint64 TChangeFeed::ReadDataVersion()
{
    const QString statement = TSqlDialect::DataVersion();
    if (statement.isEmpty() || !MainDataModule || !MainDataModule->Connected())
        return -1;
    try {
        FManager.Query(statement);
        TDataSet& rows = FManager.MainQuery();
        rows.First();
        // An empty result or a failing query gives -1, so moving to or from -1 also counts as one
        // unknown change.
        const qint64 version = rows.Eof() ? -1 : rows.AsInteger(0);
        rows.Close();
        return version;
    } catch (const EAppError&) {
        return -1;
    }
}

void TChangeFeed::CheckForChanges()
{
    if (!MainDataModule || !MainDataModule->Connected())
        return;
    // Without a data version the feed depends on notifications. A channel missing from the
    // subscriptions means the connection was renewed, so it subscribes again and records one
    // unknown change for whatever was missed.
    if (TSqlDialect::DataVersion().isEmpty()) {
        // Messages sent while the connection was down (a reconnect listens again) are lost.
        if (FDriver && !FDriver->subscribedToNotifications().contains(Channel)) {
            Attach();
            Record(QString(), QString());
        }
        return;
    }
    const qint64 version = ReadDataVersion();
    if (version == FDataVersion)
        return;
    FDataVersion = version;
    Record(QString(), QString());
}

quint64 TChangeFeed::Generation()
{
    CheckForChanges();
    return FGeneration;
}

TChangeSet TChangeFeed::ChangesSince(quint64 generation)
{
    CheckForChanges();
    TChangeSet changes;
    changes.UpTo = FGeneration;
    // Entries up to FForgottenUpTo are gone, so changes from before them cannot be named.
    if (generation < FForgottenUpTo) {
        changes.Unknown = true;
        return changes;
    }
    for (const TEntry& entry : FEntries) {
        if (entry.Generation <= generation)
            continue;
        // An empty ID marks an unnamed change; the named entries are still collected beside the
        // Unknown flag.
        if (entry.ID.isEmpty())
            changes.Unknown = true;
        else if (entry.Kind == ReservationKind)
            changes.Reservations.insert(entry.ID);
        else
            changes.OtherKinds.insert(entry.Kind);
    }
    return changes;
}

void TChangeFeed::StartWatching()
{
    // Only the first watcher starts the timer, and only where a data version can be polled.
    if (FWatchers++ == 0 && !TSqlDialect::DataVersion().isEmpty())
        FPollTimer.start();
}

void TChangeFeed::StopWatching()
{
    // The guard keeps an extra StopWatching from taking the count below zero.
    if (FWatchers > 0 && --FWatchers == 0)
        FPollTimer.stop();
}
