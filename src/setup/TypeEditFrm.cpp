/*
 * Edits one lookup item in a plain dialog. BindLookup takes the item and its list's title and
 * fills the fields for an existing item. OK saves only a named, non-duplicate item and ends the
 * dialog with 1; Cancel, Esc and the close box end it with 2.
 */
#include "setup/TypeEditFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/LookupDSClasses.h"
#include "ui/UiUtils.h"
#include "ui_TypeEditFrm.h"

TTypeEditForm::TTypeEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TTypeEditForm>())
{
    ui->setupUi(this);
    setFixedSize(size());
    // Enter presses OK, while Cancel never takes Enter, even when it has focus.
    ui->btnOK->setDefault(true);
    ui->btnCancel->setAutoDefault(false);
    connect(ui->btnOK, &QPushButton::clicked, this, &TTypeEditForm::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TTypeEditForm::btnCancelClick);
    connect(ui->edtName, &QLineEdit::textChanged, this, &TTypeEditForm::edtNamePropertiesChange);
    FormCreate();
}

TTypeEditForm::~TTypeEditForm() = default;

void TTypeEditForm::FormCreate()
{
    ApplyDefaultFont(this);
    ui->btnOK->setText(QStringLiteral("&OK"));
    ui->btnCancel->setText(QStringLiteral("&Cancel"));
    ui->lblName->setText(QStringLiteral("&Name"));
    ui->lblCode->setText(QStringLiteral("Co&de"));
    ui->lblDescription->setText(QStringLiteral("De&scription"));
}

void TTypeEditForm::BindLookup(TLookup& lookup, const QString& listTitle)
{
    FLookup = &lookup;
    FListTitle = listTitle;
    if (!lookup.ID().isEmpty()) {
        ui->edtName->setText(lookup.Name());
        ui->edtCode->setText(lookup.Code());
        // With "Pay Methods" as the list title, the title reads "Edit Pay Methods", or "Add Pay
        // Methods" for a new item.
        setWindowTitle(QStringLiteral("Edit %1").arg(listTitle));
        ui->memDescription->setPlainText(lookup.Description());
    } else {
        setWindowTitle(QStringLiteral("Add %1").arg(listTitle));
    }
    KeepTitleVisible(this);
    ui->btnOK->setEnabled(CanSave());
}

void TTypeEditForm::edtNamePropertiesChange()
{
    ui->btnOK->setEnabled(CanSave());
}

bool TTypeEditForm::CanSave() const
{
    // Only an empty name blocks OK; unlike in the room editors, a name made of blanks counts.
    return !ui->edtName->text().isEmpty();
}

// Only items of the same kind count as duplicates.
void TTypeEditForm::btnOKClick()
{
    if (!CanSave())
        return;
    // The item's own ID and its lookup kind go along with the name, and on a duplicate the dialog
    // stays open.
    if (FrameManager->LookupNameExists(FLookup->ID(), FLookup->LookupID(), ui->edtName->text())) {
        ShowInfo(this, QStringLiteral("This %1 exists").arg(FListTitle));
        return;
    }
    FLookup->SetName(ui->edtName->text());
    FLookup->SetCode(ui->edtCode->text());
    FLookup->SetDescription(ui->memDescription->toPlainText());
    FrameManager->SaveLookup(*FLookup);
    done(1);
}

void TTypeEditForm::btnCancelClick()
{
    done(2);
}
