/*
 * Settings dialog that shows one page at a time beside a list of page titles. OpenPage must run
 * before the dialog is shown: it sets the texts, rebuilds both pages, fills the list and shows the
 * requested page. Showing the dialog focuses that page. Clicking a row swaps the page in
 * MainPanel's layout. OK saves each page that reports a change.
 */
#include "admin/OptionFrm.h"

#include "admin/CommonOptionFrm.h"
#include "admin/DocumentOptionFrm.h"
#include "ui/UiUtils.h"
#include "ui_OptionFrm.h"

namespace {

const QSize ClientSize(516, 512);
const int PageRowHeight = 27;

} // namespace

TOptionForm::TOptionForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("OptionForm"), parent), ui(std::make_unique<Ui::OptionForm>())
{
    ui->setupUi(this);
    // The dialog has a fixed size and cannot be resized.
    setFixedSize(ClientSize);
    SetDialogButtons(ui->btnOK, ui->btnCancel);
    connect(ui->btnOK, &QPushButton::clicked, this, &TOptionForm::btnOKClick);
    connect(ui->lstFrameList, &QListWidget::itemClicked, this, &TOptionForm::lstFrameListClick);
}

TOptionForm::~TOptionForm() = default;

void TOptionForm::OpenPage(const QString& pageName)
{
    ApplyDefaultFont(this);
    SetTexts();
    CreatePages();
    ui->lstFrameList->clear();
    // Rows are added in FPages order, so a row index is a page index, which lstFrameListClick
    // relies on. If no page name matches, no page is shown.
    for (TOptionBaseFrame* page : FPages) {
        auto* row = new QListWidgetItem(page->PageTitle(), ui->lstFrameList);
        row->setSizeHint(QSize(0, PageRowHeight));
        if (page->objectName() == pageName) {
            ui->lstFrameList->setCurrentItem(row);
            ShowPage(page);
        }
    }
}

void TOptionForm::SetTexts()
{
    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Settings"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TOptionForm::CreatePages()
{
    // Pages from an earlier OpenPage are deleted, so it can run more than once.
    for (TOptionBaseFrame* page : FPages)
        delete page;
    FPages.clear();
    FCurrentPage = nullptr;
    FPages.push_back(new TCommonOptionFrame(ui->MainPanel));
    FPages.push_back(new TDocumentOptionFrame(ui->MainPanel));
    for (TOptionBaseFrame* page : FPages)
        page->hide();
}

void TOptionForm::ShowPage(TOptionBaseFrame* page)
{
    // The old page leaves the layout, so the panel holds one page at a time.
    if (FCurrentPage) {
        FCurrentPage->hide();
        ui->MainPanel->layout()->removeWidget(FCurrentPage);
    }
    FCurrentPage = page;
    ui->MainPanel->layout()->addWidget(page);
    page->show();
    ui->grpFrameCaption->setTitle(page->PageTitle());
}

void TOptionForm::showEvent(QShowEvent* event)
{
    TDialogBaseForm::showEvent(event);
    FormShow();
}

void TOptionForm::FormShow()
{
    if (FCurrentPage)
        FCurrentPage->FocusFirstControl();
}

void TOptionForm::lstFrameListClick(QListWidgetItem* item)
{
    const int row = ui->lstFrameList->row(item);
    if (row < 0 || row >= int(FPages.size()))
        return;
    TOptionBaseFrame* page = FPages[row];
    // Pages are compared by title, so clicking the shown page does nothing.
    if (FCurrentPage && page->PageTitle() == FCurrentPage->PageTitle())
        return;
    ShowPage(page);
    page->FocusFirstControl();
}

void TOptionForm::btnOKClick()
{
    // Taking the focus ends any editing in progress.
    if (ui->btnOK->focusPolicy() != Qt::NoFocus)
        ui->btnOK->setFocus();
    // Every page is checked, including pages that were never opened.
    for (TOptionBaseFrame* page : FPages) {
        if (page->SettingsChanged())
            page->SaveSettings();
    }
    accept();
}
