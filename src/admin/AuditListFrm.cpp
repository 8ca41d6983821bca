/*
 * Builds an audit-trail dialog in code: a filter row of from and to dates and a user choice, a
 * grid filled through an audit-grid helper, and export and close buttons. A search reads the
 * filters, widens empty dates to fixed outer bounds and reloads the grid from the frame manager.
 * It runs once while the dialog is built and again on each search click or change of user. Export
 * hands the grid widget to an export dialog shown modally.
 */
#include "admin/AuditListFrm.h"

#include "store/FrameManagerClasses.h"
#include "ui/AuditGrid.h"
#include "ui/ExportFrm.h"
#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAuditListForm::TAuditListForm(QWidget* parent) : TDialogBaseForm(QStringLiteral("AuditListForm"), parent)
{
    resize(960, 560);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout();
    // Each label gets its control as buddy, so the ampersand mnemonic in its caption moves focus
    // to that control.
    auto labelled = [this, filters](const char* labelName, const QString& text, QWidget* control) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        SetCaption(label, text);
        label->setBuddy(control);
        filters->addWidget(label);
        filters->addWidget(control);
    };
    edtFrom = new TDateEdit(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    // The dialog opens on the last seven days up to today.
    edtFrom->SetDate(QDate::currentDate().addDays(-7));
    labelled("lblFrom", QStringLiteral("&From"), edtFrom);
    edtTo = new TDateEdit(this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    edtTo->SetDate(QDate::currentDate());
    labelled("lblTo", QStringLiteral("&To"), edtTo);
    cbbUser = new QComboBox(this);
    cbbUser->setObjectName(QStringLiteral("cbbUser"));
    // Index 0 is the all-users entry, which the search turns into an empty user filter.
    cbbUser->addItem(ComponentCaption(QStringLiteral("AllUsers"), QStringLiteral("(all users)")));
    cbbUser->addItems(FrameManager->AuditUserNames());
    labelled("lblUser", QStringLiteral("&User"), cbbUser);
    btnSearch = new QPushButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    SetCaption(btnSearch, QStringLiteral("&Search"));
    filters->addWidget(btnSearch);
    filters->addStretch(1);
    layout->addLayout(filters);

    grdAudit = new TGridView(this);
    grdAudit->setObjectName(QStringLiteral("grdAudit"));
    layout->addWidget(grdAudit, 1);
    FEntries = std::make_unique<TAuditGrid>(grdAudit, this);

    auto* buttons = new QHBoxLayout();
    btnExport = new QPushButton(this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    SetCaption(btnExport, QStringLiteral("&Export..."));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetCaption(btnClose, QStringLiteral("&Close"));
    buttons->addWidget(btnExport);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // With auto-default off, focus on Export or Close does not make it the default, so Enter
    // always runs the search.
    for (QPushButton* button : {btnSearch, btnExport, btnClose})
        button->setAutoDefault(false);
    btnSearch->setDefault(true);

    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Audit Trail"));
    connect(btnSearch, &QPushButton::clicked, this, &TAuditListForm::btnSearchClick);
    connect(btnExport, &QPushButton::clicked, this, &TAuditListForm::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &TAuditListForm::reject);
    // A new user choice searches at once; date changes wait for the search button.
    connect(cbbUser, &QComboBox::currentIndexChanged, this, &TAuditListForm::btnSearchClick);
    // Fills the grid before the dialog is first shown.
    btnSearchClick();
}

// Defaulted here, where TAuditGrid is fully known, as the unique_ptr that owns it needs to destroy
// it.
TAuditListForm::~TAuditListForm() = default;

void TAuditListForm::btnSearchClick()
{
    const QString user = cbbUser->currentIndex() > 0 ? cbbUser->currentText() : QString();
    // An empty date leaves that end open: with both empty the range is 1900-01-01 to 9999-12-31,
    // which takes in every entry.
    const TDateTime from = DateTimeFromQDate(edtFrom->IsEmpty() ? QDate(1900, 1, 1) : edtFrom->Date());
    const TDateTime to = DateTimeFromQDate(edtTo->IsEmpty() ? QDate(9999, 12, 31) : edtTo->Date());
    // The loader captures from, to and user by reference, so it is only valid while this call
    // runs.
    FEntries->Reload([&](TAuditList& list) { FrameManager->LoadAuditEntries(list, from, to, user); });
}

void TAuditListForm::btnExportClick()
{
    TExportForm form(this);
    // Bound to the grid widget, not to the audit list.
    form.BindGrid(grdAudit);
    RunModal(form);
}
