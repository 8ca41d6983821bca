/*
 * Holds the OK and Cancel flow that the one-record editors share. The descendant hands over its
 * buttons and then calls UpdateOkState as its entries change. An OK click runs the duplicate
 * check, then the descendant's own MaySave check, then SaveRecord, and it closes the dialog only
 * after all three have passed.
 */
#include "ui/RecordEditFrm.h"

#include "ui/UiUtils.h"

#include <QPushButton>

TRecordEditForm::TRecordEditForm(const QString& windowName, const QString& duplicateName,
                                 const QString& duplicateText, QWidget* parent)
    : TDialogBaseForm(windowName, parent), FDuplicateName(duplicateName), FDuplicateText(duplicateText)
{
}

void TRecordEditForm::SetEditButtons(QPushButton* ok, QPushButton* cancel)
{
    FOK = ok;
    SetDialogButtons(ok, cancel);
    // Only OK is wired here. Cancel is handled by SetDialogButtons.
    connect(ok, &QPushButton::clicked, this, &TRecordEditForm::btnOKClick);
}

void TRecordEditForm::SetRecordTitle(bool existing, const QString& editText, const QString& addText)
{
    if (existing)
        SetTitleCaption(QStringLiteral("EditCaption"), editText);
    else
        SetTitleCaption(QStringLiteral("AddCaption"), addText);
}

void TRecordEditForm::UpdateOkState()
{
    FOK->setEnabled(CanSave());
}

void TRecordEditForm::btnOKClick()
{
    // btnOKClick is public and can be reached other than by the button, so the enabled state is
    // checked again.
    if (!FOK->isEnabled())
        return;
    FOK->setFocus();
    if (NameExists()) {
        ShowDuplicate(ComponentCaption(FDuplicateName, FDuplicateText));
        return;
    }
    if (!MaySave())
        return;
    // done is reached only after SaveRecord returns. If SaveRecord throws, the dialog stays open
    // with the user's entries.
    SaveRecord();
    done(mrOk);
}

void TRecordEditForm::btnCancelClick()
{
    done(mrCancel);
}

void TRecordEditForm::ShowDuplicate(const QString& message)
{
    ShowInfo(this, message);
}
