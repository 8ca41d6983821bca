/*
 * Edits one room. BindRoom fills the type combo from the live room types and the status combo with
 * two fixed entries, then shows an existing room's values. Any change to the name, size, type or
 * status reruns UpdateOkState, which draws on CanSave. SaveRecord writes the widgets back into the
 * bound room and passes it to FrameManager->SaveRoom; BindRoom must come first, because FRoom
 * starts out null.
 */
#include "setup/RoomEditFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "ui/UiUtils.h"
#include "ui_RoomEditFrm.h"

TRoomEditForm::TRoomEditForm(QWidget* parent)
    : TRecordEditForm(QStringLiteral("RoomEditForm"), QStringLiteral("RoomExist"),
                      QStringLiteral("This room exists"), parent),
      ui(std::make_unique<Ui::TRoomEditForm>())
{
    ui->setupUi(this);
    setFixedSize(size());
    SetEditButtons(ui->btnOK, ui->btnCancel);
    connect(ui->edtName, &QLineEdit::textChanged, this, &TRoomEditForm::edtNamePropertiesChange);
    connect(ui->edtRoomSize, &QLineEdit::textChanged, this, &TRoomEditForm::edtNamePropertiesChange);
    connect(ui->cbbType, &TPickCombo::ItemChanged, this, &TRoomEditForm::cbbTypePropertiesChange);
    connect(ui->cbbStatus, &TPickCombo::ItemChanged, this, &TRoomEditForm::cbbTypePropertiesChange);
    FormCreate();
}

TRoomEditForm::~TRoomEditForm() = default;

void TRoomEditForm::FormCreate()
{
    ApplyDefaultFont(this);
    SetCaption(ui->lblName, QStringLiteral("&Name *"));
    SetCaption(ui->lblType, QStringLiteral("Room &Type *"));
    SetCaption(ui->lblPhone, QStringLiteral("&Phone"));
    SetCaption(ui->lblRoomSize, QStringLiteral("&Room Size"));
    SetCaption(ui->lblDescription, QStringLiteral("Additional &Details"));
    SetCaption(ui->lblStatus, QStringLiteral("&Status"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
    // The list is created here, before any BindRoom call, because filling the type combo loads
    // into it.
    FRoomTypes = std::make_unique<TRoomTypeList>();
}

// Both combos are filled before ShowRoom so it can select within them. An empty ID marks a new
// room, whose fields stay blank.
void TRoomEditForm::BindRoom(TRoom& room)
{
    FRoom = &room;
    FillRoomTypeItems();
    FillStatusItems();
    SetRecordTitle(!room.ID().isEmpty(), QStringLiteral("Edit Room"), QStringLiteral("Add Room"));
    if (!room.ID().isEmpty())
        ShowRoom();
    UpdateOkState();
}

// Every live type in the order the database gives them, by the names they have now.
void TRoomEditForm::FillRoomTypeItems()
{
    FrameManager->LoadRoomTypes(*FRoomTypes, QString());
    ui->cbbType->clear();
    // Combo rows follow the list's order, and SaveRecord maps the chosen name back to an ID
    // through the same list.
    for (int i = 0; i < FRoomTypes->Count(); ++i)
        ui->cbbType->addItem(FRoomTypes->Items(i)->Name());
    // No type is preselected, so a new room must be given one before CanSave allows OK.
    ui->cbbType->SetItemIndex(-1);
}

void TRoomEditForm::FillStatusItems()
{
    ui->cbbStatus->clear();
    ui->cbbStatus->addItem(ComponentCaption(QStringLiteral("Available"), QStringLiteral("Available")));
    ui->cbbStatus->addItem(ComponentCaption(QStringLiteral("Unavailable"), QStringLiteral("Unavailable")));
    // The status is stored as this combo index, 0 for Available and 1 for Unavailable, which is
    // how ShowRoom and SaveRecord use it.
    ui->cbbStatus->SetItemIndex(0);
}

void TRoomEditForm::ShowRoom()
{
    ui->edtName->setText(FRoom->Name());
    ui->edtPhone->setText(FRoom->Phone());
    ui->cbbType->SetText(FRoomTypes->NameByID(FRoom->RoomTypeID()));
    ui->edtRoomSize->setText(FRoom->RoomSize());
    ui->memDescription->setPlainText(FRoom->Description());
    ui->cbbStatus->SetItemIndex(FRoom->Status());
}

void TRoomEditForm::edtNamePropertiesChange()
{
    UpdateOkState();
}

void TRoomEditForm::cbbTypePropertiesChange()
{
    UpdateOkState();
}

bool TRoomEditForm::CanSave() const
{
    // Phone, size and description are optional; only a non-blank name and a chosen type are
    // required.
    return !IsBlank(ui->edtName->text()) && !ui->cbbType->Text().isEmpty();
}

bool TRoomEditForm::NameExists() const
{
    // The room's own ID goes along with the typed name, and it is empty for a new room.
    return FrameManager->RoomNameExists(FRoom->ID(), ui->edtName->text());
}

void TRoomEditForm::SaveRecord()
{
    FRoom->SetName(ui->edtName->text());
    // The stored type name is always the one of the list, whatever the combo shows.
    FRoom->SetRoomTypeID(FRoomTypes->IDByName(ui->cbbType->Text()));
    FRoom->SetRoomType(FRoomTypes->NameByID(FRoom->RoomTypeID()));
    FRoom->SetPhone(ui->edtPhone->text());
    FRoom->SetRoomSize(ui->edtRoomSize->text());
    FRoom->SetDescription(ui->memDescription->toPlainText());
    FRoom->SetStatus(ui->cbbStatus->ItemIndex());
    FrameManager->SaveRoom(*FRoom);
}
