#pragma once

#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/GridListBinding.h"
#include "ui/ListSectionFrm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class TDateEdit;
class TGridColumn;
class TPickCombo;

// The front desk's list of bookings: every live reservation booked on a day of the chosen range
// (presets from "Today"), with the rooms and guests of the focused one below. Anyone may add and
// edit; deleting needs role 1 and a Yes to the question. The list is changed in memory after an
// add, edit or delete and read again only by a search (on showing the section, F5, the search
// button, or Enter in a filter control). The find box (Ctrl+F) lists the bookings of all dates
// whose code, customer, any room guest, company, phone or email contains its text, shortly after
// the user stops typing; Enter there opens the focused one; emptied, the period's list returns.
class TReservationSectionForm : public TListSectionForm {
    Q_OBJECT
public:
    explicit TReservationSectionForm(QWidget* parent = nullptr);
    ~TReservationSectionForm() override;

    void InitSection() override;
    void RefreshSection() override;

    void AddActionExecute();
    void EditActionExecute();
    void DeleteActionExecute();
    void SearchActionExecute();
    void GridTableFocusedRecordChanged();
    void ExportImageClick() override;
    void FindActionExecute();
    void edtFindPropertiesChange();
    void edtFindReturnPressed();
    // Runs the search of the find box at once (the typing timer's handler).
    void RunFind();
    void FormDestroy();

    TReservation* SelectedReservation() const;
    TReservationList& Reservations() { return FReservations->List(); }
    TReservationRoomGuestList& RoomGuests() { return FRoomGuests->List(); }

    QLabel* lblBookTime;
    TPickCombo* cbbBookTime;
    QLabel* lblFrom;
    TDateEdit* edtFrom;
    QLabel* lblTo;
    TDateEdit* edtTo;
    QPushButton* cxButton1;
    QLabel* lblFind;
    QLineEdit* edtFind;
    QLabel* lblFindScope; // says the rows come from all dates
    QWidget* RightPanel;
    QSplitter* MainSplitter;
    QWidget* Panel1;
    QTabWidget* cxPageControl1;
    QWidget* RoomGuestTab;
    TGridView* cxGrid1;
    QAction* SearchAction;
    QAction* FindAction;
    TGridColumn* colTotal = nullptr;

protected:
    int ListCount() const override;
    // Every user may take and change bookings; only role 1 deletes.
    bool MayAddOrEdit() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDateFilter();
    void BuildFindBox();
    void BuildRoomGuestPanel();
    void SetupGrids();
    void SetTexts();
    void AddSummaries();
    void LoadSelectedRoomGuests();
    bool MatchesFind(const TReservation& reservation) const;
    void ClearFindWithoutSearch();

    using TReservationBinding = TGridListBinding<TReservationList, TReservationDataSource>;
    using TRoomGuestBinding = TGridListBinding<TReservationRoomGuestList, TReservationRoomGuestDataSource>;
    std::unique_ptr<TReservationBinding> FReservations;
    std::unique_ptr<TRoomGuestBinding> FRoomGuests;
    QString FFindText; // as last searched, trimmed
    QTimer* FFindTimer = nullptr;
};
