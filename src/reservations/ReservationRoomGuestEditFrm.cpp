#include "reservations/ReservationRoomGuestEditFrm.h"

#include "reservations/RoomSelectFrm.h"
#include "store/GUIDUtils.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "ui/UiUtils.h"
#include "ui_ReservationRoomGuestEditFrm.h"

namespace {

// A new line's guest until the desk knows the name; fixed text, not a caption.
const QString NoName = QStringLiteral("No Name");

} // namespace

TReservationRoomGuestEditForm::TReservationRoomGuestEditForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationRoomGuestEditForm"), parent),
      ui(std::make_unique<Ui::TReservationRoomGuestEditForm>())
{
    ui->setupUi(this);
    setFixedSize(size());
    SetDialogButtons(ui->btnOK, ui->btnCancel);
    ui->btnRoom->setAutoDefault(false);
    connect(ui->btnOK, &QPushButton::clicked, this, &TReservationRoomGuestEditForm::btnOKClick);
    connect(ui->btnRoom, &QPushButton::clicked, this, &TReservationRoomGuestEditForm::btnRoomClick);
    connect(ui->edtGuestName, &QLineEdit::textChanged, this,
            &TReservationRoomGuestEditForm::edtGuestNamePropertiesChange);
    connect(ui->edtRoom, &QLineEdit::textChanged, this,
            &TReservationRoomGuestEditForm::edtRoomPropertiesChange);
}

TReservationRoomGuestEditForm::~TReservationRoomGuestEditForm() = default;

// An existing line opens in its guest's name, the cursor after it: what the desk changes there
// is typed into the name, never taken for a press of OK. Showing a dialog selects the text of
// its focused box, so the selection is dropped after the showing.
void TReservationRoomGuestEditForm::setVisible(bool visible)
{
    const bool existingLine = visible && FLine && !FLine->ID().isEmpty();
    if (existingLine)
        ui->edtGuestName->setFocus();
    TDialogBaseForm::setVisible(visible);
    if (!existingLine)
        return;
    ui->edtGuestName->deselect();
    ui->edtGuestName->end(false);
}

void TReservationRoomGuestEditForm::SetTexts()
{
    SetCaption(ui->lblRoom, QStringLiteral("Room"));
    SetCaption(ui->lblRoomType, QStringLiteral("Room Type"));
    SetCaption(ui->lblGuestName, QStringLiteral("Guest Name"));
    SetCaption(ui->lblPhone, QStringLiteral("Phone"));
    SetCaption(ui->lblEmail, QStringLiteral("Email"));
    SetCaption(ui->lblAdults, QStringLiteral("Adult Num"));
    SetCaption(ui->lblChildren, QStringLiteral("Child Num"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TReservationRoomGuestEditForm::BindRoomGuest(TReservationRoomGuest& line,
                                                  const TReservationRoomGuestList& lines, TDateTime checkIn,
                                                  TDateTime checkOut)
{
    ApplyDefaultFont(this);
    SetTexts();
    SetEditReadOnly(ui->edtRoom, true);
    SetEditReadOnly(ui->edtRoomType, true);
    // The spin boxes start at 0; the lower limits bind what the user enters.
    ui->edtAdultNum->SetValue(0);
    ui->edtAdultNum->SetMinValue(1);
    ui->edtChildNum->SetMinValue(0);
    FLine = &line;
    FLines = &lines;
    FCheckIn = checkIn;
    FCheckOut = checkOut;
    if (!line.ID().isEmpty()) {
        SetTitleCaption(QStringLiteral("EditCaption"), QStringLiteral("Edit Room-Guest"));
        ShowLine();
    } else {
        SetTitleCaption(QStringLiteral("AddCaption"), QStringLiteral("Add Room-Guest"));
        ui->edtGuestName->setText(NoName);
    }
    UpdateOkState();
}

void TReservationRoomGuestEditForm::ShowLine()
{
    ui->edtRoom->setText(FLine->Room());
    ui->edtRoomType->setText(FLine->RoomType());
    ui->edtGuestName->setText(FLine->GuestName());
    ui->edtPhone->setText(FLine->Phone());
    ui->edtEmail->setText(FLine->Email());
    ui->edtAdultNum->SetValue(FLine->AdultNum());
    ui->edtChildNum->SetValue(FLine->ChildNum());
}

bool TReservationRoomGuestEditForm::CanSave() const
{
    return !ui->edtRoom->text().isEmpty() && !ui->edtGuestName->text().trimmed().isEmpty();
}

void TReservationRoomGuestEditForm::UpdateOkState()
{
    ui->btnOK->setEnabled(CanSave());
}

void TReservationRoomGuestEditForm::edtGuestNamePropertiesChange()
{
    UpdateOkState();
}

void TReservationRoomGuestEditForm::edtRoomPropertiesChange()
{
    UpdateOkState();
}

void TReservationRoomGuestEditForm::btnRoomClick()
{
    TRoom room;
    TRoomSelectForm picker(this);
    picker.BindRoomSelect(room, *FLines, FCheckIn, FCheckOut, FLine->ReservationID());
    if (RunModal(picker) != mrOk)
        return;
    FLine->SetRoomID(room.ID());
    FLine->SetRoom(room.Name());
    FLine->SetRoomTypeID(room.RoomTypeID());
    FLine->SetRoomType(room.RoomType());
    ui->edtRoom->setText(room.Name());
    ui->edtRoomType->setText(room.RoomType());
    // The guest's name is what the desk types next.
    ui->edtGuestName->setFocus();
    ui->edtGuestName->selectAll();
}

void TReservationRoomGuestEditForm::btnOKClick()
{
    if (!ui->btnOK->isEnabled())
        return;
    FLine->SetGuestName(ui->edtGuestName->text());
    FLine->SetPhone(ui->edtPhone->text());
    FLine->SetEmail(ui->edtEmail->text());
    FLine->SetAdultNum(ui->edtAdultNum->Value());
    FLine->SetChildNum(ui->edtChildNum->Value());
    // The reservation editor finds a line it just added by this new ID; its save rewrites all
    // lines of the reservation, so an edited line losing its old ID loses nothing.
    FLine->SetID(NewGUIDString());
    done(mrOk);
}

void TReservationRoomGuestEditForm::btnCancelClick()
{
    done(mrCancel);
}
