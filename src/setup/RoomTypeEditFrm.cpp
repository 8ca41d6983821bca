#include "setup/RoomTypeEditFrm.h"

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
    if (!roomType.ID().isEmpty())
        ui->edtName->setText(roomType.Name());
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
    return FrameManager->RoomTypeNameExists(FRoomType->ID(), ui->edtName->text().trimmed());
}

void TRoomTypeEditForm::SaveRecord()
{
    FRoomType->SetName(ui->edtName->text().trimmed());
    FrameManager->SaveRoomType(*FRoomType);
}

// This message belongs to the main window rather than to the editor.
void TRoomTypeEditForm::ShowDuplicate(const QString& message)
{
    ShowAppInfo(message);
}
