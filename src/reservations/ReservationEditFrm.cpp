/*
 * Edits one reservation in a fixed-size dialog. BindReservation fills the choices, shows a stored
 * reservation or starts a new one with a freshly drawn code, then creates the account link that
 * owns prices and payments. Date, amount and line changes are written into the bound TReservation
 * as they happen; a stay or line change recounts nights, rooms and guests, lets the account
 * reprice, and marks lines whose room is taken on the new nights. OK refuses impossible entries,
 * asks about doubtful ones, copies every control into the reservation and saves it with its lines
 * and account; Cancel asks first when the entries differ from those taken at binding.
 */
#include "reservations/ReservationEditFrm.h"

#include "reservations/ReservationAccountLink.h"

#include "core/ConfigManagerClasses.h"
#include "reservations/ReservationGrids.h"
#include "reservations/ReservationHistoryFrm.h"
#include "reservations/ReservationRoomGuestEditFrm.h"
#include "store/FrameManagerClasses.h"
#include "store/LookupDSClasses.h"
#include "store/Money.h"
#include "store/ReservationDSClasses.h"
#include "store/ResourceManagerClasses.h"
#include "store/RoomDSClasses.h"
#include "ui/ErrorReport.h"
#include "ui/LookupListEditor.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridTable.h"
#include "ui_ReservationEditFrm.h"

#include <QDate>
#include <cmath>
#include <exception>

namespace {

const QString WidthsSection = QStringLiteral("ReservationEditForm");
// The lookup kind passed to LoadLookups and to the lookup list editor for pay methods.
const int PayMethodKind = 4;
const int NarrowColumnWidth = 48;
// Years offered in the expiry list; a stored year outside this range is added by ShowStoredChoice.
const int FirstExpireYear = 2011;
const int LastExpireYear = 2050;
// Index of "Check In" in the status list that FillChoices builds.
const int CheckInStatus = 2;
// Index of "Cancel" in the same list; both constants must follow its order.
const int CancelStatusIndex = 5;
// The room status counted as available; any other status makes UnavailableRoomsOfLines name the
// room.
const int AvailableRoomStatus = 0;
// Upper bound for each amount; the refusal message spells out the same number, so both change
// together.
const double MaxAmount = 1000000000.0;

// A day number without its time of day.
TDateTime WholeDay(TDateTime value)
{
    return std::floor(value);
}

// The stored text of a date box: "yyyy-mm-dd", or nothing for an empty box, so that an emptied
// date is never written as the day the calendar starts.
QString DateText(const TDateEdit* edit)
{
    return edit->IsEmpty() ? QString() : FormatDateYMD(edit->DateTime());
}

// Selects the item with the text; a stored value the list does not offer (an expiry year from
// before the list began) is added, so that it is shown and kept rather than lost on OK.
void ShowStoredChoice(TPickCombo* combo, const QString& text)
{
    // The text is added only when missing, so showing the same value again does not duplicate it.
    if (combo->findText(text, Qt::MatchExactly) < 0)
        combo->addItem(text);
    combo->SetText(text);
}

// A stored date as it is; an empty one (or one that cannot be read) leaves the box empty rather
// than showing the day the calendar starts, which OK would then store.
void ShowStoredDate(TDateEdit* edit, const QString& text)
{
    TDateTime day = 0;
    if (TryParseDateYMD(text, day))
        edit->SetDateTime(day);
    else
        edit->SetDate(QDate());
}

void FillItems(TPickCombo* combo, const QStringList& items)
{
    combo->clear();
    combo->addItems(items);
    // The first item is selected; for the month and year lists that is the empty choice.
    combo->SetItemIndex(0);
}

} // namespace

TReservationEditForm::TReservationEditForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationEditForm"), parent),
      ui(std::make_unique<Ui::TReservationEditForm>()), FPayMethods(std::make_unique<TLookupList>())
{
    ui->setupUi(this);
    // Locks the dialog to the size the designer gave it.
    setFixedSize(size());
    SetDialogButtons(ui->btnOK, ui->btnCancel);
    // These buttons do not take over Enter when they have focus, so Enter keeps reaching OK.
    for (QPushButton* button : {ui->btnPayMethod, ui->btnShowCard, ui->btnRoomGuestAdd, ui->btnRoomGuestEdit,
                                ui->btnRoomGuestDelete})
        button->setAutoDefault(false);
    // The card number and security code are read back through TCardFields, never from the edits
    // themselves.
    FCardFields =
        std::make_unique<TCardFields>(ui->edtCardNo, ui->edtSecurityCode, ui->btnShowCard, objectName());
    ui->edtCheckOutDate->SetShowDropDown(false);
    QPalette warning = ui->lblRoomNotFree->palette();
    warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
    ui->lblRoomNotFree->setPalette(warning);
    SetupRoomGuestGrid();
    ConnectControls();
    // The lambda reads FReservation when the button is used, so it sees the reservation bound
    // later; the button is also the account button's left neighbour.
    FHistoryButton =
        AddReservationHistoryButton(this, QRect(8, 596, 90, 25), [this] { return FReservation; });
}

TReservationEditForm::~TReservationEditForm()
{
    // Saves the grid's column widths before the form goes.
    FormDestroy();
}

void TReservationEditForm::ConnectControls()
{
    connect(ui->btnOK, &QPushButton::clicked, this, &TReservationEditForm::btnOKClick);
    connect(ui->btnPayMethod, &QPushButton::clicked, this, &TReservationEditForm::btnPayMethodClick);
    connect(ui->btnShowCard, &QPushButton::clicked, this, &TReservationEditForm::btnShowCardClick);
    connect(ui->btnRoomGuestAdd, &QPushButton::clicked, this, &TReservationEditForm::btnRoomGuestAddClick);
    connect(ui->btnRoomGuestEdit, &QPushButton::clicked, this, &TReservationEditForm::btnRoomGuestEditClick);
    connect(ui->btnRoomGuestDelete, &QPushButton::clicked, this,
            &TReservationEditForm::btnRoomGuestDeleteClick);
    connect(ui->cxGrid1, &TGridView::RowDoubleClicked, this, [this](int record) {
        // A double-click outside any row gives a negative record and opens nothing.
        if (record >= 0)
            RoomGuestTableDblClick();
    });
    connect(ui->cxGrid1, &TGridView::SelectionChanged, this, &TReservationEditForm::UpdateRoomGuestButtons);
    connect(ui->edtCheckInDate, &TDateEdit::DateChanged, this,
            &TReservationEditForm::edtCheckInDatePropertiesChange);
    connect(ui->edtCheckOutDate, &TDateEdit::DateChanged, this,
            &TReservationEditForm::edtCheckOutDatePropertiesChange);
    connect(ui->edtCode, &QLineEdit::textChanged, this, &TReservationEditForm::edtCodePropertiesChange);
    connect(ui->edtTotal, &TCurrencyEdit::ValueChanged, this,
            &TReservationEditForm::edtTotalPropertiesChange);
    connect(ui->edtDiscount, &TCurrencyEdit::ValueChanged, this,
            &TReservationEditForm::edtDiscountPropertiesChange);
    connect(ui->edtTax, &TCurrencyEdit::ValueChanged, this, &TReservationEditForm::edtTaxPropertiesChange);
    // A change of Total runs the same recomputation as a change of Tax.
    connect(ui->edtFinalTotal, &TCurrencyEdit::ValueChanged, this,
            &TReservationEditForm::edtTaxPropertiesChange);
    connect(ui->edtPaid, &TCurrencyEdit::ValueChanged, this, &TReservationEditForm::edtPaidPropertiesChange);
}

void TReservationEditForm::SetupRoomGuestGrid()
{
    TGridView* grid = ui->cxGrid1;
    grid->Table()->setObjectName(QStringLiteral("RoomGuestTable"));
    SetupReservationGrid(grid, false);
    grid->SetColumnsMovable(false);
    grid->SetGridLineColor(ColorFromBGR(clGridSelection));
    grid->SetEnterActsAsDoubleClick(true);
    AddRoomGuestColumns(grid);
    grid->ColumnByName(QStringLiteral("colRoomGuestEmail"))->SetVisible(false);
    grid->ColumnByName(QStringLiteral("colRoomGuestAdultNum"))->SetWidth(NarrowColumnWidth);
    grid->ColumnByName(QStringLiteral("colRoomGuestChildNum"))->SetWidth(NarrowColumnWidth);
}

void TReservationEditForm::SetTexts()
{
    // Each control takes its caption through SetCaption with its English text; a new control needs
    // a row here to be captioned.
    const struct {
        QObject* Component;
        const char* Text;
    } captions[] = {
        {ui->grpCommon, "General Information"},
        {ui->lblCode, "Code"},
        {ui->lblStatus, "Status"},
        {ui->lblCheckInDate, "Check In"},
        {ui->lblCheckOutDate, "Check Out"},
        {ui->lblDayNum, "Nights"},
        {ui->lblRoomNum, "Rooms"},
        {ui->lblHasCar, "Car"},
        {ui->lblBookTime, "Book Time"},
        {ui->lblSpecialDetails, "Notes"},
        {ui->grpPayment, "Payment Information"},
        {ui->lblPayMethod, "Pay Method"},
        {ui->lblNameOnCard, "Name on Card"},
        {ui->lblCardNo, "Card Number"},
        {ui->lblSecurityCode, "Security Code"},
        {ui->btnShowCard, "Show"},
        {ui->lblExpireDate, "Expiration Date"},
        {ui->lblReferNo, "Reference #"},
        {ui->lblInvoiceNo, "Invoice Number"},
        {ui->lblTotal, "Subtotal"},
        {ui->lblDiscount, "Discount"},
        {ui->lblTax, "Tax"},
        {ui->lblFinalTotal, "Total"},
        {ui->lblPaid, "Paid"},
        {ui->lblBalance, "Balance"},
        {ui->btnOK, "&OK"},
        {ui->btnCancel, "&Cancel"},
        {ui->grpGuest, "Customer Information"},
        {ui->lblGuestTitle, "Title"},
        {ui->lblFirstName, "First Name"},
        {ui->lblMiddleName, "Middle Name"},
        {ui->lblLastName, "Last Name"},
        {ui->lblCompanyName, "Company Name"},
        {ui->lblHouseNo, "House Name/No"},
        {ui->lblAddress1, "Address1"},
        {ui->lblAddress2, "Address2"},
        {ui->lblCity, "City"},
        {ui->lblCountry, "Country"},
        {ui->lblPostCode, "Postcode"},
        {ui->lblPhone, "Phone"},
        {ui->lblEmail, "Email"},
        {ui->grpRoomGuest, "Rooms And Guests Information"},
        {ui->btnRoomGuestAdd, "Add"},
        {ui->btnRoomGuestEdit, "Edit"},
        {ui->btnRoomGuestDelete, "Delete"},
    };
    for (const auto& caption : captions)
        SetCaption(caption.Component, QLatin1String(caption.Text));
    SetRoomGuestCaptions(this, ui->cxGrid1);
}

void TReservationEditForm::BindReservation(TReservation& reservation, const TReservationRoomGuestList* lines)
{
    // Font and captions are applied at binding, before any values are shown.
    ApplyDefaultFont(this);
    SetTexts();
    const QString currency = CurrentResources().CurrencyDisplayFormat();
    // All six amount boxes show money in the current currency display format.
    for (TCurrencyEdit* amount :
         {ui->edtTotal, ui->edtDiscount, ui->edtTax, ui->edtFinalTotal, ui->edtPaid, ui->edtBalance})
        amount->SetDisplayFormat(currency);
    // Widths are read from the same section FormDestroy writes them to.
    ConfigManager->LoadColumnWidths(WidthsSection, *ui->cxGrid1);
    FReservation = &reservation;
    // Code, nights, rooms, total and balance are computed, never typed; Paid is made read-only by
    // the account link.
    for (QWidget* edit : {static_cast<QWidget*>(ui->edtCode), static_cast<QWidget*>(ui->edtDayNum),
                          static_cast<QWidget*>(ui->edtRoomNum), static_cast<QWidget*>(ui->edtFinalTotal),
                          static_cast<QWidget*>(ui->edtBalance)})
        SetEditReadOnly(edit, true);
    FillChoices();
    // Created before the reservation is shown: ShowStoredReservation reloads the lines through it,
    // and MarkRoomsNotFree does nothing while it is null.
    FLines = std::make_unique<TLineBinding>(ui->cxGrid1);
    // An empty ID means the reservation has not been stored yet.
    if (!reservation.ID().isEmpty())
        ShowStoredReservation();
    else
        ShowNewReservation(lines);
    MarkRoomsNotFree();
    UpdateRoomGuestButtons();
    // The link is created only after the stay and amounts are shown, so UpdateStayCounts skips
    // repricing until now; its Bind may then overwrite Subtotal and Paid from the account.
    FAccount = std::make_unique<TReservationAccountLink>(*this, ui->edtTotal, ui->edtPaid, ui->edtInvoiceNo,
                                                         ui->btnOK, FHistoryButton);
    FAccount->Bind(reservation, RoomGuests());
    ui->btnOK->setEnabled(CanSave());
    // Taken last, after the account link may have changed the amounts, so those changes alone do
    // not count as user edits when the dialog is cancelled.
    FBoundEntries = EntriesFingerprint();
}

void TReservationEditForm::FillChoices()
{
    // The order matters: the selected index is stored as the status, and CheckInStatus and
    // CancelStatusIndex refer to it.
    FillItems(ui->cbbStatus,
              {QStringLiteral("Pending"), QStringLiteral("Confirmed"), QStringLiteral("Check In"),
               QStringLiteral("Check Out"), QStringLiteral("No Show"), QStringLiteral("Cancel")});
    FillItems(ui->cbbHasCar, {QStringLiteral("Yes"), QStringLiteral("No")});
    FillPayMethods();
    // The leading empty item stands for no month or year; a stored 0 shows as empty and
    // StrToIntOrZero turns empty back into 0.
    QStringList months{QString()};
    for (int month = 1; month <= 12; ++month)
        months << QString::number(month);
    FillItems(ui->cbbExpireMonth, months);
    QStringList years{QString()};
    for (int year = FirstExpireYear; year <= LastExpireYear; ++year)
        years << QString::number(year);
    FillItems(ui->cbbExpireYear, years);
}

void TReservationEditForm::FillPayMethods()
{
    // The lookups are reloaded each time, so after btnPayMethodClick the combo offers the edited
    // list.
    FrameManager->LoadLookups(*FPayMethods, PayMethodKind);
    FillLookupCombo(ui->cbbPayMethod, *FPayMethods, 1);
}

void TReservationEditForm::ShowStoredReservation()
{
    SetTitleCaption(QStringLiteral("EditCaption"), QStringLiteral("Edit Reservation"));
    ui->edtCode->setText(FReservation->Code());
    // The stored status is used directly as the index in the status list.
    ui->cbbStatus->SetItemIndex(FReservation->Status());
    ShowStoredStay();
    ui->cbbHasCar->SetItemIndex(YesNoIndex(FReservation->HasCar()));
    ShowStoredDate(ui->edtBookTime, FReservation->BookTime());
    ui->memSpecialDetails->setPlainText(FReservation->SpecialDetails());
    ShowPayment();
    ShowAmounts();
    ShowCustomer();
    FLines->Reload([this](TReservationRoomGuestList& list) {
        FrameManager->LoadReservationRoomGuests(list, FReservation->ID());
    });
    ui->cxGrid1->FocusLastRow();
    // Recounts from the loaded lines; FAccount does not exist yet, so nothing is repriced here.
    UpdateStayCounts();
}

// A stored stay is shown as it is, also one that began in the past: merely opening an in-house
// guest's booking to take a payment must not move its check-in to today, which would rewrite
// the occupation of nights already stayed.
void TReservationEditForm::ShowStoredStay()
{
    // While set, both date handlers return at once, so a past check-in is not moved to today and
    // the record is not rewritten; nights are then shown by hand below.
    FShowingStoredStay = true;
    ui->edtCheckOutDate->SetDateTime(ParseDateTimeYMD(FReservation->CheckOutDate()));
    ui->edtCheckInDate->SetDateTime(ParseDateTimeYMD(FReservation->CheckInDate()));
    FShowingStoredStay = false;
    ShowNights();
}

void TReservationEditForm::ShowPayment()
{
    // The method is shown by its name, found from the stored ID.
    ui->cbbPayMethod->SetText(FPayMethods->NameByID(FReservation->PayMethodID()));
    ui->edtNameOnCard->setText(FReservation->NameOnCard());
    FCardFields->Bind(FReservation->CardNo(), FReservation->SecurityCode());
    const int month = FReservation->ExpireMonth();
    ShowStoredChoice(ui->cbbExpireMonth, month == 0 ? QString() : QString::number(month));
    const int year = FReservation->ExpireYear();
    ShowStoredChoice(ui->cbbExpireYear, year == 0 ? QString() : QString::number(year));
    ui->edtReferNo->setText(FReservation->ReferNo());
    ui->edtInvoiceNo->setText(FReservation->InvoiceNo());
}

// All four inputs are taken from the record before any of them is recomputed.
void TReservationEditForm::ShowAmounts()
{
    const double total = FReservation->Total();
    const double discount = FReservation->Discount();
    const double tax = FReservation->Tax();
    const double paid = FReservation->Paid();
    // Keeps UpdateAmounts from running on each of the four sets, which would write half-shown
    // values into the record; the single call afterwards derives Total and Balance.
    FShowingAmounts = true;
    ui->edtTotal->SetValue(total);
    ui->edtDiscount->SetValue(discount);
    ui->edtTax->SetValue(tax);
    ui->edtPaid->SetValue(paid);
    FShowingAmounts = false;
    UpdateAmounts();
}

void TReservationEditForm::ShowCustomer()
{
    const TReservation& r = *FReservation;
    const struct {
        QLineEdit* Edit;
        QString Text;
    } fields[] = {
        {ui->edtGuestTitle, r.GuestTitle()},
        {ui->edtFirstName, r.FirstName()},
        {ui->edtMiddleName, r.MiddleName()},
        {ui->edtLastName, r.LastName()},
        {ui->edtCompanyName, r.CompanyName()},
        {ui->edtHouseNo, r.HouseNo()},
        {ui->edtAddress1, r.Address1()},
        {ui->edtAddress2, r.Address2()},
        {ui->edtCity, r.City()},
        {ui->edtCountry, r.Country()},
        {ui->edtPostCode, r.PostCode()},
        {ui->edtPhone, r.Phone()},
        {ui->edtEmail, r.Email()},
    };
    for (const auto& field : fields)
        field.Edit->setText(field.Text);
}

void TReservationEditForm::ShowNewReservation(const TReservationRoomGuestList* lines)
{
    SetTitleCaption(QStringLiteral("AddCaption"), QStringLiteral("Add Reservation"));
    // A new code is drawn each time a new reservation is bound, using up a counter number.
    FReservation->SetCode(DrawCode());
    ui->edtCode->setText(FReservation->Code());
    const TDateTime checkIn = ParseDateTimeYMD(FReservation->CheckInDate());
    const TDateTime checkOut = ParseDateTimeYMD(FReservation->CheckOutDate());
    // The preset dates are kept only when both are today or later; otherwise the stay becomes
    // today to tomorrow, e.g. a preset check-in of yesterday gives tonight as the one night.
    if (WholeDay(checkIn) >= Today() && WholeDay(checkOut) >= Today()) {
        // Check-out is set first; with check-in still empty its handler leaves it alone, and the
        // check-in set next then compares against the new check-out.
        ui->edtCheckOutDate->SetDateTime(checkOut);
        ui->edtCheckInDate->SetDateTime(checkIn);
    } else {
        ui->edtCheckOutDate->SetDateTime(Today() + 1);
        ui->edtCheckInDate->SetDateTime(Today());
    }
    // Each given line is copied with Assign into a new object whose ownership passes to the list;
    // grid updates are held until all are added.
    if (lines && lines->Count() > 0) {
        {
            TGridUpdateLock lock(ui->cxGrid1);
            for (int i = 0; i < lines->Count(); ++i) {
                auto line = std::make_unique<TReservationRoomGuest>();
                line->Assign(*lines->Items(i));
                RoomGuests().Add(line.release());
            }
        }
        // Focus moves only once the update lock is released.
        ui->cxGrid1->FocusFirstRow();
        UpdateRoomGuestButtons();
        UpdateStayCounts();
    }
    ui->edtBookTime->SetDateTime(Today());
    ShowAmounts();
}

// Today as "yyyymmdd" and the next number of the "Reservation" counter, at least four digits.
// The number is used up even when the reservation is then cancelled.
QString TReservationEditForm::DrawCode() const
{
    const int number = FrameManager->NextNameCount(QStringLiteral("Reservation"));
    // A counter value of 7 is appended as "0007"; 12345 keeps its five digits.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

void TReservationEditForm::showEvent(QShowEvent* event)
{
    TDialogBaseForm::showEvent(event);
    FormShow();
}

void TReservationEditForm::FormShow()
{
    // Focus goes to the status only when it can take it.
    if (ui->cbbStatus->isEnabled() && ui->cbbStatus->isVisible())
        ui->cbbStatus->setFocus();
}

// --- stay ------------------------------------------------------------------------------------

int TReservationEditForm::Nights() const
{
    // The difference is truncated toward zero; check-in on one day and check-out three days later
    // gives 3.
    return int(std::trunc(ui->edtCheckOutDate->DateTime() - ui->edtCheckInDate->DateTime()));
}

void TReservationEditForm::ShowNights()
{
    ui->edtDayNum->SetValue(Nights());
}

void TReservationEditForm::edtCheckInDatePropertiesChange()
{
    if (FShowingStoredStay)
        return;
    TDateEdit* checkIn = ui->edtCheckInDate;
    TDateEdit* checkOut = ui->edtCheckOutDate;
    // A past check-in is set to today; that set fires this handler again, which does the rest, so
    // this pass stops.
    if (checkIn->DateTime() < Today()) {
        checkIn->SetDateTime(Today()); // runs this rule again with today
        return;
    }
    // A check-in on or after check-out pushes check-out to the next day, whose own handler then
    // stores it.
    if (checkIn->DateTime() >= checkOut->DateTime())
        checkOut->SetDateTime(checkIn->DateTime() + 1);
    ShowNights();
    // Only a real change of day rewrites the record and checks the rooms again; MarkRoomsNotFree
    // also recounts and lets the account reprice.
    if (checkIn->DateTime() != WholeDay(ParseDateTimeYMD(FReservation->CheckInDate()))) {
        FReservation->SetCheckInDate(DateText(checkIn));
        MarkRoomsNotFree();
    }
}

void TReservationEditForm::edtCheckOutDatePropertiesChange()
{
    if (FShowingStoredStay)
        return;
    TDateEdit* checkIn = ui->edtCheckInDate;
    TDateEdit* checkOut = ui->edtCheckOutDate;
    // An empty check-in box (only while the editor is being filled) leaves the check-out alone.
    if (!checkIn->IsEmpty() && checkIn->DateTime() >= checkOut->DateTime()) {
        checkOut->SetDateTime(checkIn->DateTime() + 1); // runs this rule again
        return;
    }
    ShowNights();
    // As for check-in: only a changed day is stored and checked against the rooms.
    if (checkOut->DateTime() != WholeDay(ParseDateTimeYMD(FReservation->CheckOutDate()))) {
        FReservation->SetCheckOutDate(DateText(checkOut));
        MarkRoomsNotFree();
    }
}

// A changed stay keeps its lines (extending a family's stay must not mean typing every guest
// again); the lines whose room another reservation holds on one of the new nights are marked
// and named, so the user can pick another room for them. OK checks the stay again when it saves.
void TReservationEditForm::MarkRoomsNotFree()
{
    if (!FLines)
        return;
    // Recounts first, so the account reprices for the new stay.
    UpdateStayCounts();
    // Rebuilt with exactly one entry per line, in line order, so an index here is a grid record
    // for the colour callback.
    FNightsTaken.clear();
    QStringList messages;
    const TDateTime checkIn = WholeDay(ui->edtCheckInDate->DateTime());
    const TDateTime checkOut = WholeDay(ui->edtCheckOutDate->DateTime());
    const TReservationRoomGuestList& lines = RoomGuests();
    for (int i = 0; i < lines.Count(); ++i) {
        const TReservationRoomGuest& line = *lines.Items(i);
        // With either date box empty no lookup is made and the line counts as free; the lookup
        // passes this reservation's ID with the room and the stay.
        const QStringList nights =
            ui->edtCheckInDate->IsEmpty() || ui->edtCheckOutDate->IsEmpty()
                ? QStringList()
                : FrameManager->LoadNightsTaken(line.RoomID(), FReservation->ID(), checkIn, checkOut);
        FNightsTaken.append(nights);
        if (!nights.isEmpty())
            messages << RoomNotFreeText(line.Room(), nights);
    }
    // One sentence per taken line, each on its own text line; the tooltip repeats the text in case
    // the label cannot show all of it.
    ui->lblRoomNotFree->setText(messages.join(QLatin1Char('\n')));
    ui->lblRoomNotFree->setToolTip(ui->lblRoomNotFree->text());
    // The callback reads FNightsTaken at paint time; records past its end, or with no taken
    // nights, get an invalid QColor.
    ui->cxGrid1->SetCellColorCallback([this](int record, int) {
        return record < FNightsTaken.size() && !FNightsTaken[record].isEmpty() ? ColorFromBGR(clRoomNotFree)
                                                                               : QColor();
    });
}

QString TReservationEditForm::RoomNotFreeText(const QString& room, const QStringList& nights) const
{
    // The room fills %1 and the taken nights, joined with ", ", fill %2.
    return ComponentCaption(QStringLiteral("RoomNotFree"), QStringLiteral("Room %1 is not free on %2."))
        .arg(room, nights.join(QStringLiteral(", ")));
}

void TReservationEditForm::UpdateStayCounts()
{
    int adults = 0;
    int children = 0;
    const TReservationRoomGuestList& lines = RoomGuests();
    // Adults and children are summed over all lines and stored with the nights and room count
    // before the account reprices.
    for (int i = 0; i < lines.Count(); ++i) {
        adults += lines.Items(i)->AdultNum();
        children += lines.Items(i)->ChildNum();
    }
    FReservation->SetDayNum(Nights());
    FReservation->SetRoomNum(lines.Count());
    ui->edtRoomNum->SetValue(lines.Count());
    FReservation->SetAdultNum(adults);
    FReservation->SetChildNum(children);
    if (FAccount)
        FAccount->StayOrRoomsChanged();
}

// --- amounts ---------------------------------------------------------------------------------

void TReservationEditForm::edtTotalPropertiesChange()
{
    UpdateAmounts();
}

void TReservationEditForm::edtDiscountPropertiesChange()
{
    UpdateAmounts();
}

void TReservationEditForm::edtTaxPropertiesChange()
{
    UpdateAmounts();
}

void TReservationEditForm::edtPaidPropertiesChange()
{
    UpdateAmounts();
}

// The record holds the amounts at the currency's precision, as they will be stored.
void TReservationEditForm::UpdateAmounts()
{
    // Nothing is recomputed while ShowAmounts fills the boxes or before a reservation is bound.
    if (FShowingAmounts || !FReservation)
        return;
    FReservation->SetTotal(ui->edtTotal->Value());
    FReservation->SetDiscount(ui->edtDiscount->Value());
    FReservation->SetTax(ui->edtTax->Value());
    FReservation->SetPaid(ui->edtPaid->Value());
    // Final total and balance are derived in the record and only shown in their read-only boxes.
    ComputeReservationAmounts(*FReservation);
    ui->edtFinalTotal->SetValue(FReservation->FinalTotal());
    ui->edtBalance->SetValue(FReservation->Balance());
}

// --- payment ---------------------------------------------------------------------------------

void TReservationEditForm::btnShowCardClick()
{
    // Reveals the card fields, then puts the cursor in the card number.
    FCardFields->Reveal();
    ui->edtCardNo->setFocus();
}

void TReservationEditForm::btnPayMethodClick()
{
    EditLookupList(PayMethodKind, QStringLiteral("Pay Methods"), QStringLiteral("Pay Method"));
    FillPayMethods();
}

// --- lines -----------------------------------------------------------------------------------

int TReservationEditForm::SelectedRoomGuestIndex() const
{
    // -1 until the line binding exists, which disables Edit and Delete.
    return FLines ? FLines->SelectedIndex() : -1;
}

void TReservationEditForm::UpdateRoomGuestButtons()
{
    const bool selected = SelectedRoomGuestIndex() != -1;
    // Add is always possible; Edit and Delete need a selected line.
    ui->btnRoomGuestAdd->setEnabled(true);
    ui->btnRoomGuestEdit->setEnabled(selected);
    ui->btnRoomGuestDelete->setEnabled(selected);
}

void TReservationEditForm::btnRoomGuestAddClick()
{
    auto line = std::make_unique<TReservationRoomGuest>();
    // The new line carries this reservation's ID, which is empty for one not yet stored.
    line->SetReservationID(FReservation->ID());
    const TDateTime checkIn = ui->edtCheckInDate->DateTime();
    const TDateTime checkOut = ui->edtCheckOutDate->DateTime();
    // The line editor gets the current stay and all lines; when it reports the line was not added,
    // nothing is recounted.
    const bool added = FLines->AddWithEditor<TReservationRoomGuestEditForm>(
        this, std::move(line), [&](TReservationRoomGuestEditForm& editor, TReservationRoomGuest& newLine) {
            editor.BindRoomGuest(newLine, RoomGuests(), checkIn, checkOut);
        });
    if (!added)
        return;
    UpdateRoomGuestButtons();
    UpdateStayCounts();
    MarkRoomsNotFree();
}

void TReservationEditForm::btnRoomGuestEditClick()
{
    const int index = SelectedRoomGuestIndex();
    if (index == -1)
        return;
    const TDateTime checkIn = ui->edtCheckInDate->DateTime();
    const TDateTime checkOut = ui->edtCheckOutDate->DateTime();
    // The line is edited on a copy; counts and room checks are redone whatever the editor's
    // result.
    FLines->EditWithEditor<TReservationRoomGuestEditForm>(
        this, index, [&](TReservationRoomGuestEditForm& editor, TReservationRoomGuest& copy) {
            editor.BindRoomGuest(copy, RoomGuests(), checkIn, checkOut);
        });
    UpdateStayCounts();
    MarkRoomsNotFree();
}

void TReservationEditForm::btnRoomGuestDeleteClick()
{
    const int index = SelectedRoomGuestIndex();
    if (index == -1)
        return;
    // The line is removed only after Yes.
    if (!AskYesNo(this, ComponentCaption(QStringLiteral("DeleteRoomGuest"),
                                         QStringLiteral("Are you sure you want to delete this room-guest?"))))
        return;
    FLines->RemoveAt(index);
    UpdateRoomGuestButtons();
    UpdateStayCounts();
    MarkRoomsNotFree();
}

void TReservationEditForm::RoomGuestTableDblClick()
{
    btnRoomGuestEditClick();
}

// --- OK --------------------------------------------------------------------------------------

bool TReservationEditForm::CanSave() const
{
    // The code is the only thing OK requires; its box is read-only, filled from the record or by
    // DrawCode.
    return !ui->edtCode->text().isEmpty();
}

void TReservationEditForm::edtCodePropertiesChange()
{
    ui->btnOK->setEnabled(CanSave());
}

void TReservationEditForm::CopyControlsToReservation()
{
    TReservation& r = *FReservation;
    r.SetCode(ui->edtCode->text());
    // The status is stored as the index in the status list.
    r.SetStatus(ui->cbbStatus->ItemIndex());
    r.SetCheckInDate(DateText(ui->edtCheckInDate));
    r.SetCheckOutDate(DateText(ui->edtCheckOutDate));
    // Nights and rooms come from the read-only boxes that ShowNights and UpdateStayCounts keep.
    r.SetDayNum(ui->edtDayNum->Value());
    r.SetRoomNum(ui->edtRoomNum->Value());
    r.SetHasCar(YesNoValue(ui->cbbHasCar->ItemIndex()));
    // A booking without a book date would drop out of every search by book date: an emptied box
    // means today, as in the lists' date boxes.
    if (ui->edtBookTime->IsEmpty())
        ui->edtBookTime->SetDateTime(Today());
    r.SetBookTime(DateText(ui->edtBookTime));
    r.SetSpecialDetails(ui->memSpecialDetails->toPlainText());
    // The typed name is turned into an ID and the stored name taken back from that ID, so the name
    // matches the list.
    r.SetPayMethodID(FPayMethods->IDByName(ui->cbbPayMethod->Text()));
    r.SetPayMethod(FPayMethods->NameByID(r.PayMethodID()));
    r.SetNameOnCard(ui->edtNameOnCard->text());
    // Card values come from TCardFields, whether or not they were revealed.
    r.SetCardNo(FCardFields->CardNo());
    r.SetSecurityCode(FCardFields->SecurityCode());
    // An empty month or year choice is stored as 0.
    r.SetExpireMonth(StrToIntOrZero(ui->cbbExpireMonth->Text()));
    r.SetExpireYear(StrToIntOrZero(ui->cbbExpireYear->Text()));
    r.SetReferNo(ui->edtReferNo->text());
    r.SetInvoiceNo(ui->edtInvoiceNo->text());
    r.SetGuestTitle(ui->edtGuestTitle->text());
    r.SetFirstName(ui->edtFirstName->text());
    r.SetMiddleName(ui->edtMiddleName->text());
    r.SetLastName(ui->edtLastName->text());
    r.SetCompanyName(ui->edtCompanyName->text());
    r.SetHouseNo(ui->edtHouseNo->text());
    r.SetAddress1(ui->edtAddress1->text());
    r.SetAddress2(ui->edtAddress2->text());
    r.SetCity(ui->edtCity->text());
    r.SetCountry(ui->edtCountry->text());
    r.SetPostCode(ui->edtPostCode->text());
    r.SetPhone(ui->edtPhone->text());
    r.SetEmail(ui->edtEmail->text());
}

// The reservation, its lines and their occupation are written in one transaction. When any part
// fails nothing is kept: the error is reported and the editor stays open with the entries, so
// that OK can be pressed again once the cause is gone. A new reservation keeps the ID its first
// try gave it, so a second try still inserts it only once.
void TReservationEditForm::btnOKClick()
{
    // Does nothing while OK is disabled, that is, with an empty code.
    if (!ui->btnOK->isEnabled())
        return;
    // Takes focus away from the box being edited before any value is read.
    ui->btnOK->setFocus();
    if (!EntriesCanBeSaved())
        return;
    // The controls are copied before saving; if saving fails the record keeps them and the dialog
    // stays open.
    CopyControlsToReservation();
    try {
        // Any exception from the save is reported and the dialog stays open for another try.
        FAccount->Save(*FReservation, RoomGuests());
    } catch (...) {
        ReportError(std::current_exception());
        return;
    }
    done(mrOk);
}

void TReservationEditForm::btnCancelClick()
{
    reject();
}

// Esc, Cancel and the close box: entries made are not thrown away without a word.
void TReservationEditForm::reject()
{
    // Asks only when bound and when the fingerprint differs from the one taken at binding; No
    // keeps the dialog open.
    if (FReservation && EntriesFingerprint() != FBoundEntries &&
        !AskYesNo(this,
                  ComponentCaption(QStringLiteral("DiscardChanges"),
                                   QStringLiteral("Discard the changes you made to this reservation?"))))
        return;
    TDialogBaseForm::reject();
}

// Everything the user can change, as one text: the boxes and choices, the card as it would be
// stored (revealing it is no change) and every line.
QString TReservationEditForm::EntriesFingerprint() const
{
    QStringList entries;
    for (const QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Card fields are skipped because their text changes when revealed; they are added below
        // as stored.
        if (edit == ui->edtCardNo || edit == ui->edtSecurityCode || edit->parent() == nullptr)
            continue;
        // Amounts are compared by value at 17 significant digits, so display formatting is no
        // change; edits without an object name are skipped.
        if (const auto* amount = qobject_cast<const TCurrencyEdit*>(edit))
            entries << edit->objectName() + QLatin1Char('=') + QString::number(amount->Value(), 'g', 17);
        else if (!edit->objectName().isEmpty())
            entries << edit->objectName() + QLatin1Char('=') + edit->text();
    }
    // Every pick combo is included by its shown text.
    for (const TPickCombo* combo : findChildren<TPickCombo*>())
        entries << combo->objectName() + QLatin1Char('=') + combo->Text();
    entries << ui->memSpecialDetails->toPlainText() << FCardFields->CardNo() << FCardFields->SecurityCode();
    const TReservationRoomGuestList& lines = FLines->List();
    for (int i = 0; i < lines.Count(); ++i) {
        const TReservationRoomGuest& line = *lines.Items(i);
        // Each line adds room ID, guest, phone, email and both counts joined by '|'.
        entries << line.RoomID() + QLatin1Char('|') + line.GuestName() + QLatin1Char('|') + line.Phone() +
                       QLatin1Char('|') + line.Email() + QLatin1Char('|') + QString::number(line.AdultNum()) +
                       QLatin1Char('|') + QString::number(line.ChildNum());
    }
    return entries.join(QLatin1Char('\n'));
}

// --- checks before saving --------------------------------------------------------------------

// A half-finished booking is not saved by a second Enter: impossible entries are refused with
// the reason, doubtful ones are asked about (No being the default answer).
bool TReservationEditForm::EntriesCanBeSaved()
{
    // A refusal is shown first and ends the check; then each question is asked in turn and the
    // first No stops the save.
    const QString refusal = RefusalOfEntries();
    if (!refusal.isEmpty()) {
        ShowInfo(this, refusal);
        return false;
    }
    for (const QString& question : DoubtsAboutEntries()) {
        if (!AskYesNo(this, question))
            return false;
    }
    return true;
}

QString TReservationEditForm::RefusalOfEntries() const
{
    const struct {
        const TCurrencyEdit* Edit;
        const QLabel* Label;
        const char* Name;
    } amounts[] = {{ui->edtTotal, ui->lblTotal, "Subtotal"},
                   {ui->edtDiscount, ui->lblDiscount, "Discount"},
                   {ui->edtTax, ui->lblTax, "Tax"},
                   {ui->edtPaid, ui->lblPaid, "Paid"}};
    for (const auto& amount : amounts) {
        // The amount's name is its label's caption, looked up by the label's object name.
        const QString name = ComponentCaption(amount.Label->objectName(), QLatin1String(amount.Name));
        // Amounts are checked in the order Subtotal, Discount, Tax, Paid; the first negative one
        // or one above MaxAmount is the refusal.
        if (amount.Edit->Value() < 0)
            return ComponentCaption(QStringLiteral("AmountNegative"),
                                    QStringLiteral("%1 cannot be negative."))
                .arg(name);
        if (amount.Edit->Value() > MaxAmount)
            return ComponentCaption(QStringLiteral("AmountTooLarge"),
                                    QStringLiteral("%1 cannot be more than 1,000,000,000."))
                .arg(name);
    }
    const TDateTime checkIn = WholeDay(ui->edtCheckInDate->DateTime());
    // Status Check In with an arrival date after today is refused, naming that date.
    if (ui->cbbStatus->ItemIndex() == CheckInStatus && checkIn > Today())
        return ComponentCaption(QStringLiteral("CheckInBeforeArrival"),
                                QStringLiteral("The guest cannot check in before the arrival date, %1."))
            .arg(FormatDateYMD(checkIn));
    return {};
}

QStringList TReservationEditForm::DoubtsAboutEntries() const
{
    QStringList questions;
    // A reservation with no lines is questioned unless its status is Cancel.
    if (RoomGuests().Count() == 0 && ui->cbbStatus->ItemIndex() != CancelStatusIndex)
        questions << ComponentCaption(QStringLiteral("NoRoom"),
                                      QStringLiteral("This reservation has no room. Save it anyway?"));
    // One question per line whose room is not available.
    for (const QString& description : UnavailableRoomsOfLines())
        questions << ComponentCaption(QStringLiteral("RoomUnavailable"),
                                      QStringLiteral("Room %1 is marked Unavailable. Book it anyway?"))
                         .arg(description);
    return questions;
}

// The rooms of the lines that are marked Unavailable, each named by its description (or its
// name when it has none).
QStringList TReservationEditForm::UnavailableRoomsOfLines() const
{
    const TReservationRoomGuestList& lines = RoomGuests();
    if (lines.Count() == 0)
        return {};
    TRoomList rooms;
    // The rooms are loaded once for all lines.
    FrameManager->LoadRooms(rooms, QString(), QString(), 0, 0, nullptr);
    QStringList names;
    for (int i = 0; i < lines.Count(); ++i) {
        for (int r = 0; r < rooms.Count(); ++r) {
            const TRoom& room = *rooms.Items(r);
            // A room on two lines is named twice.
            if (room.ID() != lines.Items(i)->RoomID() || room.Status() == AvailableRoomStatus)
                continue;
            const QString description = room.Description().trimmed();
            names << (description.isEmpty()
                          ? room.Name()
                          : room.Name() + QStringLiteral(" (") + description + QLatin1Char(')'));
        }
    }
    return names;
}

void TReservationEditForm::FormDestroy()
{
    // Nothing to save when the editor was never bound.
    if (!FLines)
        return;
    try {
        // A failure is shown rather than let out of the destructor.
        ConfigManager->SaveColumnWidths(WidthsSection, *ui->cxGrid1);
    } catch (const std::exception& error) {
        ShowError(this, QString::fromUtf8(error.what()));
    }
    // Releases the line binding before the grid itself is destroyed.
    FLines.reset();
}
