#pragma once

#include "ui/DialogBaseFrm.h"

#include <memory>

class QComboBox;
class QPushButton;
class TAuditGrid;
class TDateEdit;
class TGridView;

// The administrators' audit list: who changed what, on the days from .. to (the last week at
// first) and of one user or all, newest last; exported like any list.
class TAuditListForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAuditListForm(QWidget* parent = nullptr);
    ~TAuditListForm() override;

    void btnSearchClick();
    void btnExportClick();
    TAuditGrid& Entries() { return *FEntries; }

    TDateEdit* edtFrom;
    TDateEdit* edtTo;
    QComboBox* cbbUser;
    QPushButton* btnSearch;
    TGridView* grdAudit;
    QPushButton* btnExport;
    QPushButton* btnClose;

private:
    std::unique_ptr<TAuditGrid> FEntries;
};
