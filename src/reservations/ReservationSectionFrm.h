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
class TDateEdit;
class TGridColumn;
class TPickCombo;

// The front desk's list of bookings: every live reservation booked on a day of the chosen range
// (presets from "Today"), with the rooms and guests of the focused one below. Anyone may add and
// edit; deleting needs role 1 and a Yes to the question. The list is changed in memory after an
// add, edit or delete and read again only by a search (on showing the section, F5, the search
// button, or Enter in a filter control). The find box (Ctrl+F) narrows the rows shown by code,
// guest name, company, phone or email as the user types.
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

    using TReservationBinding = TGridListBinding<TReservationList, TReservationDataSource>;
    using TRoomGuestBinding = TGridListBinding<TReservationRoomGuestList, TReservationRoomGuestDataSource>;
    std::unique_ptr<TReservationBinding> FReservations;
    std::unique_ptr<TRoomGuestBinding> FRoomGuests;
    QString FFindText; // case-folded
};
