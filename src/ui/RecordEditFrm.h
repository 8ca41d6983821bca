#pragma once

#include "ui/DialogBaseFrm.h"

class QPushButton;

// Base of the editors of one record (room, room type, user): the title tells a new record from
// an existing one, OK is enabled only while the entries can be saved, and OK refuses a name that
// another live record already has, telling the user and leaving the dialog open; a descendant may
// refuse other entries the same way. On a successful
// save the modal result is OK; a save that raises leaves the dialog open as well.
class TRecordEditForm : public TDialogBaseForm {
    Q_OBJECT
public:
    // The duplicate message is the caption duplicateName of this window.
    TRecordEditForm(const QString& windowName, const QString& duplicateName, const QString& duplicateText,
                    QWidget* parent = nullptr);

    void btnOKClick();
    void btnCancelClick();

protected:
    // The OK and Cancel buttons of the descendant's form.
    void SetEditButtons(QPushButton* ok, QPushButton* cancel);
    // Window title from "EditCaption" for a saved record, else from "AddCaption".
    void SetRecordTitle(bool existing, const QString& editText, const QString& addText);
    // OK enabled to CanSave.
    void UpdateOkState();

    virtual bool CanSave() const = 0;
    // A required name of blanks only counts as none.
    static bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }
    // Whether another live record has the name about to be saved.
    virtual bool NameExists() const = 0;
    // Whether the entries may be saved at all; tells the user why not.
    virtual bool MaySave() { return true; }
    // Copies the entries into the record and saves it.
    virtual void SaveRecord() = 0;
    // The duplicate message box; owned by this dialog unless a descendant says otherwise.
    virtual void ShowDuplicate(const QString& message);

private:
    QPushButton* FOK = nullptr;
    QString FDuplicateName;
    QString FDuplicateText;
};
