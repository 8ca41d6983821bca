#pragma once

#include "store/LookupDSClasses.h"
#include "ui/GridListBinding.h"
#include "ui/LookupListEditor.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class TGridView;

namespace Ui {
class TLookupEditForm;
}

// The manager of one lookup list (kind 4: the pay methods): its live items sorted by name, added,
// edited and deleted in place. Its texts are fixed English or come from the caller; every user
// may use it. System items can be edited but not deleted.
class TLookupEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TLookupEditForm(QWidget* parent = nullptr);
    ~TLookupEditForm() override;

    // Opens the manager on the kind's items, titled and with the name column headed as given.
    void BindLookupKind(int kind, const QString& title, const QString& nameHeader);

    int SelectedIndex() const;
    void UpdateActionStates();
    TGridView* Grid() const;
    QAction* AddAction() const { return FAddAction; }
    QAction* EditAction() const { return FEditAction; }
    QAction* DeleteAction() const { return FDeleteAction; }

    void AddActionExecute();
    void EditActionExecute();
    void DeleteActionExecute();
    void UpActionExecute();
    void DownActionExecute();
    void CloseActionExecute();
    void GridTableDblClick();
    void FormDestroy();

    // Esc and the close box close the manager as Close does.
    void reject() override;

private:
    QAction* NewAction(const QString& name, const QString& text, const QKeySequence& key);
    void CreateActions();
    void SetupLook();
    void SetupGrid(const QString& nameHeader);
    QString ListTitle() const;

    using TBinding = TGridListBinding<TLookupList, TLookupDataSource>;
    std::unique_ptr<Ui::TLookupEditForm> ui;
    std::unique_ptr<TBinding> FBinding;
    int FKind = 0;
    QAction* FAddAction = nullptr;
    QAction* FEditAction = nullptr;
    QAction* FDeleteAction = nullptr;
    QAction* FUpAction = nullptr;
    QAction* FDownAction = nullptr;
    QAction* FCloseAction = nullptr;
};
