/*
 * Edits one room type's name and its rate card. The constructor places a TRatePanel under the name
 * by hand, moves the buttons below it and fixes the dialog's size. BindRoomType loads the stored
 * card for an existing type. MaySave refuses while the panel reports a problem, and SaveRecord
 * stores the trimmed name and the card in one call.
 */
#include "setup/RoomTypeEditFrm.h"

#include "setup/RatePanel.h"

#include "store/FrameManagerClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "ui/UiUtils.h"
#include "ui_RoomTypeEditFrm.h"

TRoomTypeEditForm::TRoomTypeEditForm(QWidget* parent)
    : TRecordEditForm(QStringLiteral("RoomTypeEditForm"), QStringLiteral("RoomTypeExist"),
                      QStringLiteral("This roomtype exist"), parent),
      ui(std::make_unique<Ui::TRoomTypeEditForm>())
{
    ui->setupUi(this);
    // The rates sit under the name; the buttons move below them.
    const int margin = ui->lblName->x();
    const int width = 520;
    ui->edtName->resize(width - margin - ui->edtName->x(), ui->edtName->height());
    FRates = new TRatePanel(this, this);
    const int ratesTop = ui->edtName->geometry().bottom() + 12;
    FRates->setGeometry(margin, ratesTop, width - 2 * margin, FRates->sizeHint().height());
    const int buttonsTop = FRates->geometry().bottom() + 12;
    ui->btnCancel->move(width - margin - ui->btnCancel->width(), buttonsTop);
    ui->btnOK->move(ui->btnCancel->x() - 6 - ui->btnOK->width(), buttonsTop);
    // Tab moves from the name into the rates, then on to OK.
    setTabOrder(ui->edtName, FRates);
    setTabOrder(FRates, ui->btnOK);
    resize(width, buttonsTop + ui->btnOK->height() + margin);
    setFixedSize(size());
    SetEditButtons(ui->btnOK, ui->btnCancel);
    connect(ui->edtName, &QLineEdit::textChanged, this, &TRoomTypeEditForm::edtNamePropertiesChange);
}

TRoomTypeEditForm::~TRoomTypeEditForm() = default;

void TRoomTypeEditForm::BindRoomType(TRoomType& roomType)
{
    ApplyDefaultFont(this);
    SetCaption(ui->lblName, QStringLiteral("Room &Type"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
    FRoomType = &roomType;
    SetRecordTitle(!roomType.ID().isEmpty(), QStringLiteral("Edit Room Type"),
                   QStringLiteral("Add Room Type"));
    if (!roomType.ID().isEmpty()) {
        ui->edtName->setText(roomType.Name());
        // A new type keeps the panel as it was built, with no weekday ticked and no season.
        FRates->ShowCard(FrameManager->LoadRateCard(roomType.ID()));
    }
    UpdateOkState();
}

void TRoomTypeEditForm::edtNamePropertiesChange()
{
    UpdateOkState();
}

bool TRoomTypeEditForm::CanSave() const
{
    return !IsBlank(ui->edtName->text());
}

bool TRoomTypeEditForm::NameExists() const
{
    // The name is trimmed here just as SaveRecord stores it, so names that differ only in
    // surrounding blanks are caught.
    return FrameManager->RoomTypeNameExists(FRoomType->ID(), ui->edtName->text().trimmed());
}

bool TRoomTypeEditForm::MaySave()
{
    const QString problem = FRates->Problem();
    if (problem.isEmpty())
        return true;
    // The problem text is shown, and returning false keeps the dialog open for correction.
    ShowInfo(this, problem);
    return false;
}

void TRoomTypeEditForm::SaveRecord()
{
    FRoomType->SetName(ui->edtName->text().trimmed());
    // The card carries the type's ID, which is empty for a new type.
    FrameManager->SaveRoomTypeWithRates(*FRoomType, FRates->Card(FRoomType->ID()));
}

// This message belongs to the main window rather than to the editor.
void TRoomTypeEditForm::ShowDuplicate(const QString& message)
{
    ShowAppInfo(message);
}
