#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

class QSqlDriver;
class TFrameManager;

// What changed since a point of the feed: the records by kind and ID, and whether something
// changed that the feed cannot name (another desk's commit on SQLite, or more changes than the
// feed remembers), which only a full reload can follow.
struct TChangeSet {
    QSet<QString> Reservations;
    QSet<QString> OtherKinds;
    bool Unknown = false;
    // The generation the set reaches up to: the next question starts from here.
    quint64 UpTo = 0;
    bool IsEmpty() const { return Reservations.isEmpty() && OtherKinds.isEmpty() && !Unknown; }
};

// The changes of the database as this desk learns them: its own saves, which the data manager
// announces, and the other desks' commits. On PostgreSQL every save sends a message on one
// channel inside its transaction (so it arrives only when the save commits), naming the kind and
// ID of the record; the feed listens on that channel. On SQLite there are no messages: the feed
// compares the connection's data version, which moves when another connection commits, on a
// timer while someone watches and whenever it is asked.
//
// Each known change moves the feed's generation on. A screen keeps the generation it last read
// at and asks ChangesSince() for what happened after it; Changed() tells it that there is
// something to ask for.
class TChangeFeed : public QObject {
    Q_OBJECT
public:
    explicit TChangeFeed(TFrameManager& manager, QObject* parent = nullptr);
    ~TChangeFeed() override;

    // The record kinds the data manager announces.
    static const QString ReservationKind;
    static const QString RoomKind;

    // Starts listening on the connection as it is now; safe to call again after a reconnect.
    void Attach();

    // Called by the data manager inside the transaction of a save: tells the other desks (when
    // the transaction commits) and this desk's watchers (at once) that the record changed.
    void Announce(const QString& kind, const QString& id);

    // The generation now, after a look for other desks' changes.
    quint64 Generation();
    // What changed after the given generation (after a look for other desks' changes).
    TChangeSet ChangesSince(quint64 generation);

    // While at least one watcher is registered, SQLite's data version is looked at every
    // interval. Watchers are counted, not named.
    void StartWatching();
    void StopWatching();
    static int PollIntervalMs() { return 400; }

    // Looks for other desks' changes now (SQLite: the data version; PostgreSQL: messages are
    // taken as they arrive).
    void CheckForChanges();

signals:
    // Something changed since the last signal; ask ChangesSince() what.
    void Changed();

private:
    struct TEntry {
        quint64 Generation;
        QString Kind;
        QString ID; // empty: unknown
    };
    void Record(const QString& kind, const QString& id);
    void NotificationArrived(const QString& name, int source, const QVariant& payload);
    void SignalChangedSoon();
    qint64 ReadDataVersion();

    TFrameManager& FManager;
    QSqlDriver* FDriver = nullptr;
    quint64 FGeneration = 0;
    // The recent changes, oldest first; older ones are forgotten, and a question reaching past
    // them gets an unknown change.
    QVector<TEntry> FEntries;
    quint64 FForgottenUpTo = 0;
    qint64 FDataVersion = -1;
    int FWatchers = 0;
    bool FSignalPending = false;
    QTimer FPollTimer;
};
