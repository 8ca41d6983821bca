#pragma once

#include <QDialog>
#include <memory>

class TLookup;

namespace Ui {
class TTypeEditForm;
}

// The editor of one lookup item (name, code, description). Its texts are fixed; the list's
// title ("Pay Methods") fills its title and its duplicate message. OK saves the item.
class TTypeEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TTypeEditForm(QWidget* parent = nullptr);
    ~TTypeEditForm() override;

    void BindLookup(TLookup& lookup, const QString& listTitle);

    void FormCreate();
    void btnOKClick();
    void btnCancelClick();
    void edtNamePropertiesChange();

    // Esc and the close box end the dialog with Cancel (2), as the Cancel button does.
    void reject() override { btnCancelClick(); }

private:
    bool CanSave() const;

    std::unique_ptr<Ui::TTypeEditForm> ui;
    TLookup* FLookup = nullptr;
    QString FListTitle;
};
