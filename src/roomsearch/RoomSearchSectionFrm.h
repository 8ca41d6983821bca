#pragma once

#include "store/RoomSearchDSClasses.h"
#include "ui/DateRangeSectionFrm.h"
#include "ui/GridListBinding.h"

#include <QColor>
#include <QDate>
#include <QVector>
#include <memory>

class QMenu;
class TGridColumn;
class TImageButton;
class TReservation;
class TReservationRoomGuestList;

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
// removed: a shorter search hides the ones it does not use. Column k (k >= 1)
// shows night k - 1 of the search whatever position the user dragged it to.
class TRoomSearchSectionForm : public TDateRangeSectionForm {
    Q_OBJECT
public:
    explicit TRoomSearchSectionForm(QWidget* parent = nullptr);
    ~TRoomSearchSectionForm() override;

    void InitSection() override;
    // The search, over the nights from From to To.
    void RefreshSection() override;
    void SearchActionExecute() override;
    void ReservationActionExecute();
    void ExportImageClick();
    void FormDestroy();

    // The selected cells as a stay and the rooms free over it.
    TRoomSearchSelection SelectionForReservation() const;
    // The night a day column stands for in the last search; null for the room
    // column.
    QDate NightOfColumn(int identity) const;
    // Night columns made so far (shown or hidden).
    int DayColumnCount() const;

    const TRoomSearchList& Rooms() const { return FBinding->List(); }

    // The colours of the chart: a booked night per reservation status, a night
    // booked twice, and a free night at a week-end.
    static QColor StatusColor(int status);
    static QColor DoubleBookingColor();
    static QColor WeekEndColor();

    TPickCombo* cbbBookTime;
    TGridColumn* colRoom;
    QWidget* ButtonPanel;
    QPushButton* btnAdd;
    TImageButton* ExportImage;
    QMenu* GridPopupMenu;
    QAction* ReservationAction;

private:
    void BuildButtonPanel();
    void SetupGrid();
    void SetTexts();
    void ShowDayColumns(int days);
    void SetDayHeader(TGridColumn* column, const QDate& night, bool firstShown);
    bool IsBoldCell(int column) const;
    QColor CellColor(int record, int column) const;
    QString CellHint(int record, int column) const;
    const TRoomSearchNight* NightAt(int record, int column) const;
    void CellDoubleClicked(int record, int column);
    // Runs the editor on a new reservation of the rooms for the stay (null dates:
    // the editor's own).
    void NewReservation(const QVector<int>& rooms, const QDate& checkIn, const QDate& checkOut);
    void OpenReservation(const QString& reservationID);
    void FillLines(TReservationRoomGuestList& lines, const QVector<int>& rooms) const;
    bool IsFree(int record, const QDate& checkIn, const QDate& checkOut) const;

    using TBinding = TGridListBinding<TRoomSearchList, TRoomSearchDataSource>;
    std::unique_ptr<TBinding> FBinding;
    QDate FFirstNight;     // of the last search
    int FTodayColumn = -1; // the day column whose header is today's date
};
