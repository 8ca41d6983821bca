/*
 * Tests for the room search chart against a live database. A booking saved by a separate process
 * appears within a second and repaints only its row, and repeating an unchanged search reads
 * nothing until a change is announced. A year-long search is read in parts, and bookings are moved
 * or stretched by keys and mouse: each move is asked first, saved, refused when it clashes or
 * cannot move, and undone with Ctrl+Z unless the booking changed since. TLiveHotel seeds three
 * rooms and Ann's two-night booking in 102. The helpers find cells by room name and night number,
 * and Occupation reads a booking's nights back as "room +offset" strings.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/MainDM.h"
#include "roomsearch/RoomSearchSectionFrm.h"
#include "store/ChangeFeed.h"
#include "store/StoreTestHelpers.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"

#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace SectionTestKit;

namespace {

QDate FromToday(int offset = 0)
{
    return QDate::currentDate().addDays(offset);
}

// The column of the n-th night of the search (1: the first).
int Night(int n)
{
    // The search starts today, so night n is today + n - 1. Ann's first night, tomorrow, is
    // Night(2).
    return TRoomSearchDataSource::FirstNightColumn + n - 1;
}

int RowOf(const TRoomSearchSectionForm& section, const QString& room)
{
    // Returns -1 when the room is not listed.
    return ColumnTexts(section.MainGrid, 0).indexOf(room);
}

QString CellText(const TRoomSearchSectionForm& section, const QString& room, int dayColumn)
{
    return section.MainGrid->DisplayText(RowOf(section, room), Night(dayColumn));
}

// Rooms 101 to 103; 102 booked for tomorrow night and the next (Ann).
class TLiveHotel : public TTestDatabase {
public:
    TLiveHotel()
    {
        // The test logs in before anything is saved.
        LogIn();
        for (const char* name : {"101", "102", "103"})
            Rooms[name] = SaveTestRoom(name);
        // Ann checks in on day +1 and out on day +3, so she holds nights +1 and +2.
        Ann = SaveTestBooking({Rooms["102"]}, FromToday(1), FromToday(3), 1, "Ann");
    }
    QMap<QString, TRoom> Rooms;
    TTestBooking Ann;
};

// Where a reservation's rooms are booked, night by night from today: "102 +1 +2".
QStringList Occupation(TTestDatabase& db, const QString& reservationID)
{
    QStringList booked;
    for (const QString& row :
         db.Rows("Select r.Name, o.BookTime From RoomOccupation o Join Room r On r.ID = o.RoomID "
                 "Where o.ReservationID = ? Order By r.Name, o.BookTime",
                 {reservationID})) {
        // Each row is "Name|BookTime". The first ten characters of BookTime are read as yyyy-MM-dd
        // and turned into days from today. A night booked tomorrow in 102 gives "102 +1", and a
        // night yesterday gives "+-1".
        const QStringList parts = row.split('|');
        booked << parts[0] + QStringLiteral(" +%1").arg(QDate::currentDate().daysTo(
                                 QDate::fromString(parts[1].left(10), QStringLiteral("yyyy-MM-dd"))));
    }
    return booked;
}

QString Stay(TTestDatabase& db, const QString& reservationID)
{
    // Returns the first row as "CheckIn|CheckOut|DayNum", or an empty string when there is none.
    return db.Rows("Select CheckInDate, CheckOutDate, DayNum From Reservation Where ID = ?", {reservationID})
        .value(0);
}

// Focuses a cell and presses a key there.
void PressOn(TRoomSearchSectionForm& section, const QString& room, int dayColumn, Qt::Key key,
             Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cell =
        section.MainGrid->Table()->model()->index(RowOf(section, room), Night(dayColumn));
    // The cell is made current and the table focused before the key, so the key acts on that cell.
    section.MainGrid->Table()->setCurrentIndex(cell);
    section.MainGrid->Table()->setFocus();
    QTest::keyClick(section.MainGrid->Table(), key, modifiers);
}

// Drags from one cell to another with the mouse; at the right edge of the first cell when
// atRightEdge.
void Drag(TRoomSearchSectionForm& section, const QString& fromRoom, int fromColumn, const QString& toRoom,
          int toColumn, bool atRightEdge = false)
{
    QAbstractItemModel* model = section.MainGrid->Table()->model();
    const QRect from =
        section.MainGrid->Table()->visualRect(model->index(RowOf(section, fromRoom), Night(fromColumn)));
    const QRect to =
        section.MainGrid->Table()->visualRect(model->index(RowOf(section, toRoom), Night(toColumn)));
    // Pressing 2 pixels inside the right edge grabs the booking's end to stretch it, not the whole
    // booking to move it.
    const QPoint start = atRightEdge ? QPoint(from.right() - 2, from.center().y()) : from.center();
    QWidget* viewport = section.MainGrid->Table()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The move is sent as a QMouseEvent carrying the held left button, so the view sees a drag
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()), viewport->mapToGlobal(QPointF(to.center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to.center());
}

// Another desk, as a program of its own: the engine's command-line client books a night of a
// room in one transaction (on PostgreSQL with the message every save sends).
QString BookElsewhere(const TLiveHotel& db, const QString& roomID, const QDate& night, const QString& guest)
{
    const QString reservationID = TTestDatabase::NewID();
    const QString day = night.toString(QStringLiteral("yyyy-MM-dd"));
    QString sql =
        QStringLiteral("Insert Into Reservation(ID, Code, Status, CheckInDate, CheckOutDate, IsDelete) "
                       "Values('%1', 'ELSEWHERE', 1, '%2 00:00:00', '%3 00:00:00', 0); "
                       "Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, IsDelete) "
                       "Values('%4', '%2 00:00:00', '%1', '%5', 0); ")
            .arg(reservationID, day, night.addDays(1).toString(QStringLiteral("yyyy-MM-dd")), roomID, guest);
    QProcess client;
    // On PostgreSQL the notification goes in the same transaction, and PostgreSQL delivers it on
    // commit, after the rows are visible.
    if (TTestDatabase::OnServer()) {
        sql = QStringLiteral("Begin; ") + sql +
              QStringLiteral("Select pg_notify('ostrakon_changes', 'Reservation %1'); Commit;")
                  .arg(reservationID);
        client.start(QStringLiteral("psql"),
                     {QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-q"),
                      QStringLiteral("-d"), MainDataModule->Settings().Name, QStringLiteral("-c"), sql});
    } else {
        // For SQLite the script is fed on stdin. The .timeout waits up to 5 s for locks, and Begin
        // Immediate takes the write lock at the start.
        sql = QStringLiteral(".timeout 5000\nBegin Immediate; ") + sql + QStringLiteral("Commit;\n");
        client.start(QStringLiteral("sqlite3"), {db.DatabasePath()});
        client.write(sql.toUtf8());
        client.closeWriteChannel();
    }
    // A client that fails or takes more than 10 s aborts the run.
    if (!client.waitForFinished(10000) || client.exitCode() != 0)
        qFatal("the other desk failed: %s %s", client.readAllStandardError().constData(),
               qPrintable(client.errorString()));
    return reservationID;
}

} // namespace

class TestRoomSearchLive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The whole class is skipped when the command-line client for the engine in use cannot be
        // found.
        const QString client = TTestDatabase::OnServer() ? QStringLiteral("psql") : QStringLiteral("sqlite3");
        if (QStandardPaths::findExecutable(client).isEmpty())
            QSKIP("the other desk is the engine's command-line client, which is not installed");
    }

    // A booking another desk saves shows on this desk's chart within a second, without a search:
    // only its room's row is repainted, and the focus, the selection and the scroll position stay.
    void anotherDesksBookingShowsWithinASecond()
    {
        TLiveHotel db;
        auto section = ShownSection<TRoomSearchSectionForm>();
        QAbstractItemModel* rows = section->MainGrid->Table()->model();
        // The focus, selection and horizontal scroll are set before the booking arrives so the
        // test can check they are kept.
        const QModelIndex focused = rows->index(RowOf(*section, "103"), Night(4));
        section->MainGrid->Table()->setCurrentIndex(focused);
        QScrollBar* across = section->MainGrid->Table()->horizontalScrollBar();
        across->setValue(across->maximum() / 2);
        const int scrolled = across->value();
        // The spies record whether the chart reset its model or only reported changed cells.
        QSignalSpy resets(section->MainGrid->DataSource(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(section->MainGrid->DataSource(), &QAbstractItemModel::dataChanged);

        BookElsewhere(db, db.Rooms["101"].ID(), FromToday(2), "Elsewhere");
        // Night 3 is today + 2, the night booked elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(CellText(*section, "101", 3), QString("Elsewhere"), 1000);

        QCOMPARE(resets.count(), 0);
        QVERIFY(changes.count() > 0);
        const int room101 = RowOf(*section, "101");
        // Every change reported must start and end in room 101's row.
        for (const QList<QVariant>& change : changes) {
            QCOMPARE(change.at(0).toModelIndex().row(), room101);
            QCOMPARE(change.at(1).toModelIndex().row(), room101);
        }
        QCOMPARE(section->MainGrid->Table()->currentIndex(), focused);
        QVERIFY(section->MainGrid->Table()->selectionModel()->isSelected(focused));
        QCOMPARE(across->value(), scrolled);
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));
    }

    // The same search again reads nothing when the database did not change: a row written on
    // this desk's own connection without telling the data manager stays unseen, until a change
    // is announced; then only that booking is read again.
    void theUnchangedSearchSkipsTheLoad()
    {
        TLiveHotel db;
        auto section = ShownSection<TRoomSearchSectionForm>();
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));
        // The direct write goes through this desk's connection without an announcement, so the
        // repeated search keeps showing "Ann".
        db.Exec("Update RoomOccupation Set GuestName = 'Unseen' Where ReservationID = ?", {db.Ann.ID});
        section->RefreshSection();
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));

        // Announcing Ann's reservation marks it changed, so the next search reads that booking
        // again and both of its nights show the new name.
        FrameManager->Changes().Announce(TChangeFeed::ReservationKind, db.Ann.ID);
        section->RefreshSection();
        QCOMPARE(CellText(*section, "102", 2), QString("Unseen"));
        QCOMPARE(CellText(*section, "102", 3), QString("Unseen"));
    }

    // A year's search reads the nights in sight before its first paint and the rest from the
    // event loop: a night scrolled into sight is read before it is painted, a change applied
    // meanwhile is neither lost nor counted twice, and a new search drops the rest of the old one.
    void aLongSearchIsReadInParts()
    {
        TLiveHotel db;
        const TTestBooking late =
            SaveTestBooking({db.Rooms["101"]}, FromToday(360), FromToday(362), 1, "Late");
        SaveTestBooking({db.Rooms["103"]}, FromToday(150), FromToday(160), 1, "Middle");
        auto section = ShownSection<TRoomSearchSectionForm>();
        section->edtTo->SetDate(FromToday(365));
        section->RefreshSection();
        // Only the visible nights are read by the refresh. Ann's tomorrow is among them.
        QVERIFY(section->NightsPending());
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));

        db.Exec("Update RoomOccupation Set GuestName = 'Later' Where ReservationID = ?", {late.ID});
        FrameManager->Changes().Announce(TChangeFeed::ReservationKind, late.ID);
        // ApplyChanges finishes the pending nights along with the announced change. Night 361
        // (today + 360) shows "Later".
        section->ApplyChanges();
        QVERIFY(!section->NightsPending());
        QCOMPARE(CellText(*section, "101", 361), QString("Later"));
        QCOMPARE(CellText(*section, "103", 151), QString("Middle"));
        // A whole load of the same range must give the same days and nights room by room, so
        // nothing is lost or counted twice.
        TRoomSearchList whole;
        FrameManager->LoadRoomSearch(whole, DateTimeFromQDate(FromToday()),
                                     DateTimeFromQDate(FromToday(365)));
        QCOMPARE(section->Rooms().Count(), whole.Count());
        for (int i = 0; i < whole.Count(); ++i) {
            QCOMPARE(section->Rooms().Items(i)->Days(), whole.Items(i)->Days());
            QVERIFY(section->Rooms().Items(i)->Nights() == whole.Items(i)->Nights());
        }

        section->edtTo->SetDate(FromToday(364));
        section->RefreshSection();
        QVERIFY(section->NightsPending());
        QScrollBar* across = section->MainGrid->Table()->horizontalScrollBar();
        across->setValue(across->maximum());
        // Grabbing the viewport forces a paint of the far end of the chart, which must read night
        // 361 first.
        section->MainGrid->Table()->viewport()->grab();
        QCOMPARE(CellText(*section, "101", 361), QString("Later"));

        across->setValue(0);
        section->edtTo->SetDate(FromToday(200));
        section->RefreshSection();
        QVERIFY(section->NightsPending());
        // A short search replaces the pending long one and finishes at once.
        section->edtTo->SetDate(FromToday(6));
        section->RefreshSection();
        QVERIFY(!section->NightsPending());
        // The short wait lets any queued part of the old search run, which must not add nights
        // back.
        QTest::qWait(20);
        QCOMPARE(section->DayColumnCount() >= 7, true);
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));
        // From today to today + 6 inclusive gives 7 days.
        QCOMPARE(section->Rooms().Items(0)->Days().size(), 7);
    }
};

// Bookings moved and stretched on the chart by keyboard and mouse, each asked first and saved as
// the editor saves, and this desk's last move undone.
class TestRoomSearchMoves : public QObject {
    Q_OBJECT
private slots:
    void movesAndStretches_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("occupation");
        QTest::addColumn<QString>("stay");
        QTest::addColumn<QString>("asked");
        // The in1 to in4 strings are the dates of days +1 to +4. Each row gives the action, the
        // nights expected afterwards, the stay as "check-in|check-out|nights", and a text the
        // question must contain.
        const QString in1 = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        const QString in2 = QDate::currentDate().addDays(2).toString("yyyy-MM-dd");
        const QString in3 = QDate::currentDate().addDays(3).toString("yyyy-MM-dd");
        const QString in4 = QDate::currentDate().addDays(4).toString("yyyy-MM-dd");
        // Ann: room 102, nights +1 and +2.
        QTest::newRow("Ctrl+Up: the room above")
            << "ctrl+up" << QStringList({"101 +1", "101 +2"}) << in1 + "|" + in3 + "|2"
            << QString::fromUtf8("Room: 102  \u2192  101");
        QTest::newRow("Ctrl+Down: the room below")
            << "ctrl+down" << QStringList({"103 +1", "103 +2"}) << in1 + "|" + in3 + "|2"
            << QString::fromUtf8("Room: 102  \u2192  103");
        QTest::newRow("Ctrl+Right: a night later")
            << "ctrl+right" << QStringList({"102 +2", "102 +3"}) << in2 + "|" + in4 + "|2"
            << QString("Nights: %1 to %2 (2 nights)  \u2192  %2 to %3 (2 nights)").arg(in1, in2, in3);
        // Stretching from Ann's last night adds night +3, so check-out moves to in4 and the stay
        // has 3 nights.
        QTest::newRow("Ctrl+Shift+Right: a night longer")
            << "ctrl+shift+right" << QStringList({"102 +1", "102 +2", "102 +3"}) << in1 + "|" + in4 + "|3"
            << QString("(3 nights)");
        QTest::newRow("Ctrl+Shift+Left: a night shorter") << "ctrl+shift+left" << QStringList({"102 +1"})
                                                          << in1 + "|" + in2 + "|1" << QString("(1 nights)");
        QTest::newRow("drag to the room above, a night later")
            << "drag" << QStringList({"101 +2", "101 +3"}) << in2 + "|" + in4 + "|2"
            << QString::fromUtf8("Room: 102  \u2192  101");
        // Dragging the end from night +2 to night +4 makes four nights, with check-out on day +5.
        QTest::newRow("drag the end two nights on")
            << "drag end" << QStringList({"102 +1", "102 +2", "102 +3", "102 +4"})
            << in1 + "|" + QDate::currentDate().addDays(5).toString("yyyy-MM-dd") + "|4"
            << QString("(4 nights)");
    }

    void movesAndStretches()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, occupation);
        QFETCH(QString, stay);
        QFETCH(QString, asked);
        TLiveHotel db;
        auto section = ShownSection<TRoomSearchSectionForm>();
        TScriptedUi ui;
        ui.Answers = {true};
        // Moves start on Ann's first night (column 2). Stretches start on her last night (column
        // 3).
        if (how == "ctrl+up")
            PressOn(*section, "102", 2, Qt::Key_Up, Qt::ControlModifier);
        else if (how == "ctrl+down")
            PressOn(*section, "102", 2, Qt::Key_Down, Qt::ControlModifier);
        else if (how == "ctrl+right")
            PressOn(*section, "102", 2, Qt::Key_Right, Qt::ControlModifier);
        else if (how == "ctrl+shift+right")
            PressOn(*section, "102", 3, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        else if (how == "ctrl+shift+left")
            PressOn(*section, "102", 3, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        else if (how == "drag")
            Drag(*section, "102", 2, "101", 3);
        else if (how == "drag end")
            Drag(*section, "102", 3, "102", 5, true);
        // Exactly one question is asked. It names the change and Ann as guest.
        QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 1);
        QVERIFY2(ui.Texts(TScriptedUi::Question).first().contains(asked),
                 qPrintable(ui.Texts(TScriptedUi::Question).first()));
        QVERIFY(ui.Texts(TScriptedUi::Question).first().contains("Guest: Ann"));
        QCOMPARE(Occupation(db, db.Ann.ID), occupation);
        QCOMPARE(Stay(db, db.Ann.ID), stay);
        // The chart shows it without a search.
        for (const QString& night : occupation) {
            const QStringList parts = night.split(" +");
            // A night at offset +k is shown in column k + 1.
            QCOMPARE(CellText(*section, parts[0], parts[1].toInt() + 1), QString("Ann"));
        }

        // Ctrl+Z puts it back.
        QTest::keyClick(section->MainGrid->Table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Occupation(db, db.Ann.ID), QStringList({"102 +1", "102 +2"}));
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));
        QCOMPARE(CellText(*section, "102", 3), QString("Ann"));
    }

    // A move onto a night another booking holds is refused by the save, naming the room and the
    // night; nothing changes and the chart shows the booking where it was. A No changes nothing
    // either.
    void aMoveOntoATakenNightIsRefused()
    {
        TLiveHotel db;
        // Bo holds 103 on night +2, one of the nights Ann would take there.
        SaveTestBooking({db.Rooms["103"]}, FromToday(2), FromToday(3), 1, "Bo");
        auto section = ShownSection<TRoomSearchSectionForm>();
        TScriptedUi ui;
        // The first move is declined and the second is accepted, but the save refuses it. Only one
        // message is shown, naming room 103 and the date of day +2.
        ui.Answers = {false, true};
        PressOn(*section, "102", 2, Qt::Key_Down, Qt::ControlModifier);
        PressOn(*section, "102", 2, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 2);
        const QStringList told = ui.Texts(TScriptedUi::Information);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("103") && told.first().contains(FromToday(2).toString("yyyy-MM-dd")),
                 qPrintable(told.first()));
        QCOMPARE(Occupation(db, db.Ann.ID), QStringList({"102 +1", "102 +2"}));
        QCOMPARE(CellText(*section, "102", 2), QString("Ann"));
        // Room 103's night 2 (today + 1) stays empty and Bo's night 3 (today + 2) is unchanged.
        QCOMPARE(CellText(*section, "103", 2), QString());
        QCOMPARE(CellText(*section, "103", 3), QString("Bo"));
    }

    // What does not move: a checked-out or cancelled booking, and a stay that has begun to a
    // later start. Nothing is asked.
    void whatDoesNotMove()
    {
        TLiveHotel db;
        // Cy's stay began yesterday, holding 101 on nights -1 and 0.
        const TTestBooking begun = SaveTestBooking({db.Rooms["101"]}, FromToday(-1), FromToday(1), 2, "Cy");
        // Ann's status is set to 3, and the refusal expected for her is the checked-out one.
        db.Exec("Update Reservation Set Status = 3 Where ID = ?", {db.Ann.ID});
        auto section = ShownSection<TRoomSearchSectionForm>();
        TScriptedUi ui;
        ui.Answers = {true, true, true};
        PressOn(*section, "102", 2, Qt::Key_Right, Qt::ControlModifier);
        PressOn(*section, "101", 1, Qt::Key_Right, Qt::ControlModifier);
        // Both refusals come as messages, without a question, so the first two answers go unused.
        QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList());
        QCOMPARE(ui.Texts(TScriptedUi::Information).size(), 2);
        QVERIFY(ui.Texts(TScriptedUi::Information).at(0).contains("checked-out"));
        QVERIFY(ui.Texts(TScriptedUi::Information).at(1).contains("cannot start later"));
        QCOMPARE(Occupation(db, begun.ID), QStringList({"101 +-1", "101 +0"}));
        // Its room may still change.
        PressOn(*section, "101", 1, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Occupation(db, begun.ID), QStringList({"102 +-1", "102 +0"}));
    }

    // Undo is refused when the booking was saved again after the move (at this desk or another).
    void undoIsRefusedAfterAnotherChange()
    {
        TLiveHotel db;
        auto section = ShownSection<TRoomSearchSectionForm>();
        TScriptedUi ui;
        ui.Answers = {true};
        PressOn(*section, "102", 2, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(Occupation(db, db.Ann.ID), QStringList({"102 +2", "102 +3"}));
        TReservation reservation;
        QVERIFY(FrameManager->LoadReservation(reservation, db.Ann.ID));
        // Saving the reservation again after the move makes the move's undo out of date.
        reservation.SetSpecialDetails("late arrival");
        FrameManager->SaveReservation(reservation);
        section->UndoMoveAction->trigger();
        QCOMPARE(ui.Texts(TScriptedUi::Information).size(), 1);
        QVERIFY(ui.Texts(TScriptedUi::Information).first().contains("changed after the move"));
        // The refused undo leaves the moved nights in place.
        QCOMPARE(Occupation(db, db.Ann.ID), QStringList({"102 +2", "102 +3"}));
    }
};

OSTRAKON_TEST(TestRoomSearchLive);
OSTRAKON_TEST(TestRoomSearchMoves);
#include "tst_RoomSearchLive.moc"
