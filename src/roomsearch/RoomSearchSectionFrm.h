#pragma once

#include "roomsearch/RoomSearchBarDelegate.h"
#include "store/RoomSearchDSClasses.h"
#include "ui/DateRangeSectionFrm.h"
#include "ui/GridListBinding.h"

#include <QColor>
#include <QDate>
#include <QPoint>
#include <QPointer>
#include <QVector>
#include <memory>
#include <vector>

class QMenu;
class TGridColumn;
class QTimer;
class TImageButton;
class TReservation;
class TReservationRoomGuestList;
class TChangeFeed;
class TLiveUpdates;
class QBoxLayout;
class QKeyEvent;
class QMouseEvent;

// What the selected cells of the chart book: the rows (record indexes) of the
// rooms free on every night of the stay, and the stay itself from the first
// selected night to the day after the last one. Without a selected night there
// is no stay (null dates) and no room.
struct TRoomSearchSelection {
    QDate CheckIn;
    QDate CheckOut;
    QVector<int> Rooms;
};

// The front desk's availability chart: one row per live room, one column per
// night from today to the chosen end date, each cell the guest who holds the
// room that night, shaded by the booking's status (a night held twice in a
// warning colour) and naming the guest, the reservation and the stay in its
// hint. A block of free cells becomes a new reservation of those rooms for
// those nights; a double-click on a booked cell opens its reservation. The
// chart is searched again whenever the editor saved.
//
// Night columns are made as the longest search so far needs them and never
// removed: a shorter search hides the ones it does not use. Column
// FirstNightColumn + k shows night k of the search whatever position the user
// dragged it to. The Room and Room Type columns stay in place at the left while
// the nights scroll; either may be hidden (the grid's right-click menus), which
// Config.ini remembers.
class TRoomSearchSectionForm : public TDateRangeSectionForm {
    Q_OBJECT
public:
    explicit TRoomSearchSectionForm(QWidget* parent = nullptr);
    ~TRoomSearchSectionForm() override;

    void InitSection() override;
    // The search, over the nights from From to To. The same search again reads only what
    // changed since the last one (nothing at all when nothing did); a search after midnight
    // starts at the new today.
    void RefreshSection() override;
    // Brings the chart up to date with the changes made here and at other desks since it was
    // read: only the rooms whose nights changed are read again and repainted; the focus, the
    // selection and the scroll position stay. Runs by itself while the chart is shown.
    void ApplyChanges();
    void SearchActionExecute() override;
    void ReservationActionExecute();
    void ExportImageClick();
    void FormDestroy();

    // Moves the booking of the cell (record, column identity): its line in that room to the
    // room of another record (-1 or the same record: no room change), its whole stay by
    // shiftNights, its check-out by stretchNights. Shows what changes and asks (Yes the default
    // after a drag, which the user saw drop), then saves as the reservation editor does, in one
    // transaction: a night taken meanwhile refuses the move with the room and night named and
    // the chart shows the booking where it was. True when the move was saved.
    bool MoveBooking(int record, int column, int toRecord, int shiftNights, int stretchNights, bool dragged);
    // Undoes the last move or stretch made on this desk, refused when the booking changed since.
    void UndoMoveActionExecute();

    // The selected cells as a stay and the rooms free over it.
    TRoomSearchSelection SelectionForReservation() const;
    // The night a day column stands for in the last search; null for the room
    // column.
    QDate NightOfColumn(int identity) const;
    // Night columns made so far (shown or hidden).
    int DayColumnCount() const;

    const TRoomSearchList& Rooms() const { return FBinding->List(); }
    // A search reads the nights on screen before the chart is first painted and the rest in
    // short slices from the event loop after it; anything that uses nights off screen (a
    // change applied, a new reservation, an export, a sort) reads the rest first, and a night
    // scrolled into sight is read before it is painted. A new search drops what is left of the
    // old one.
    bool NightsPending() const { return FNightsRead < FShownDays; }
    void FinishReadingNights();

    // The colours of the chart: a booked night per reservation status, a night
    // booked twice, and a free night at a week-end.
    static QColor StatusColor(int status);
    static QColor DoubleBookingColor();
    static QColor WeekEndColor();
    // A free night of today's column.
    static QColor TodayColor();

    TPickCombo* cbbBookTime;
    TGridColumn* colRoom;
    TGridColumn* colRoomType;
    QAction* ShowRoomAction;
    QAction* ShowRoomTypeAction;
    QMenu* HeaderPopupMenu;
    QWidget* ButtonPanel;
    QPushButton* btnAdd;
    TImageButton* ExportImage;
    QMenu* GridPopupMenu;
    QAction* ReservationAction;
    QAction* UndoMoveAction;
    // The status colours explained, under the chart.
    QWidget* Legend;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Ctrl+Up/Down, Ctrl+Left/Right and Ctrl+Shift+Left/Right on a booked cell.
    bool GridKeyPress(QKeyEvent* event);
    QAction* NewColumnToggle(const QString& name, TGridColumn* column);
    static QString VisibleKey(const TGridColumn* column);
    void ShowRoomColumn(TGridColumn* column, bool shown);
    bool ViewportMouseEvent(QMouseEvent* event);
    bool IsLastNightOfStay(int record, int column) const;
    void FocusBookingCell(int record, int column);
    QString MoveQuestion(const QString& guest, const QString& fromRoom, const QString& toRoom,
                         const QDate& oldIn, const QDate& oldOut, const QDate& newIn,
                         const QDate& newOut) const;
    void LoadChart(const QDate& from, const QDate& to);
    // Reads the whole chart again and repaints the rooms that differ, when the rooms are the
    // same; otherwise reloads it.
    void ReloadChangedRows();
    void StartAtToday();
    void BuildButtonPanel();
    void BuildLegend(QBoxLayout* layout);
    // Night columns share the width the grid has beyond the room column, at least their own.
    void FitDayColumns();
    // The bars' guests changed: the width their names need is worked out again, then the nights
    // are fitted.
    void NamesChanged();
    int NightWidthForNames() const;
    void SetupGrid();
    void SetTexts();
    void ShowDayColumns(int days);
    void SetDayHeader(TGridColumn* column, const QDate& night, bool firstShown);
    bool IsBoldCell(int column) const;
    QColor CellColor(int record, int column) const;
    QString CellHint(int record, int column) const;
    const TRoomSearchNight* NightAt(int record, int column) const;
    TBarPart BarPartAt(int record, int column) const;
    void CellDoubleClicked(int record, int column);
    // Runs the editor on a new reservation of the rooms for the stay (null dates:
    // the editor's own).
    void NewReservation(const QVector<int>& rooms, const QDate& checkIn, const QDate& checkOut);
    void OpenReservation(const QString& reservationID);
    void FillLines(TReservationRoomGuestList& lines, const QVector<int>& rooms) const;
    bool IsFree(int record, const QDate& checkIn, const QDate& checkOut) const;
    static bool FitsCharacterBound(const QString& name, int indents, int widestCharacter, int room);
    bool ReadNightsUpTo(int night);
    void NightsRead();
    void ReadNextNights();
    void ReadVisibleNights();
    int LastVisibleNight() const;

    using TBinding = TGridListBinding<TRoomSearchList, TRoomSearchDataSource>;
    std::unique_ptr<TBinding> FBinding;
    QDate FFirstNight;     // of the last search
    int FTodayColumn = -1; // the day column whose header is today's date
    int FShownDays = 0;
    int FNightWidthForNames = 0; // what NightWidthForNames gave at the last change of the chart
    int FNightsRead = 0;         // of the last search, from its first night on
    QTimer* FReadTimer = nullptr;
    // The range the list holds (none before the first search) and the change feed's generation
    // it is up to date with.
    QDate FLoadedFrom;
    QDate FLoadedTo;
    quint64 FSeenGeneration = 0;
    QPointer<TChangeFeed> FFeed;
    QPointer<TLiveUpdates> FLive;

    // A booking held by the mouse: where it was pressed, and whether its end is being dragged.
    struct TBookingDrag {
        int Record = -1;
        int Column = -1;
        QPoint PressedAt;
        bool Stretch = false;
        bool Moving = false;
    };
    TBookingDrag FDrag;
    // This desk's moves, last one last: the stay and lines before each, and the stamp the save
    // left, by which a change made since is recognised.
    struct TMoveUndo;
    std::vector<std::unique_ptr<TMoveUndo>> FUndoMoves;
};
