/*
 * Settings page for the currency symbol held by the current resources. Loading fills the editor
 * with the stored symbol. The change test compares the trimmed text, while saving stores the text
 * untrimmed and writes an audit entry when it differs from the stored symbol.
 */
#include "admin/CommonOptionFrm.h"

#include "store/AuditDSClasses.h"
#include "store/FrameManagerClasses.h"
#include "store/ResourceManagerClasses.h"
#include "ui_CommonOptionFrm.h"

TCommonOptionFrame::TCommonOptionFrame(QWidget* parent)
    : TOptionBaseFrame(parent), ui(std::make_unique<Ui::CommonOptionFrame>())
{
    ui->setupUi(this);
    // Called here after setupUi, because the base constructor cannot reach this override.
    LoadSettings();
}

TCommonOptionFrame::~TCommonOptionFrame() = default;

void TCommonOptionFrame::LoadSettings()
{
    // The texts of this page are fixed.
    SetPageTitle(QStringLiteral("Common"));
    ui->grpCurrency->setTitle(QStringLiteral("Currency (Need Restart *)"));
    ui->lblCurrency->setText(QStringLiteral("Currency &Symbol"));
    ui->edtCurrency->setText(CurrentResources().GetCurrencySymbol());
}

void TCommonOptionFrame::FocusFirstControl()
{
    // Focus is given only when the editor can take it.
    if (ui->edtCurrency->isVisible() && ui->edtCurrency->isEnabled())
        ui->edtCurrency->setFocus();
}

void TCommonOptionFrame::SaveSettings()
{
    // Stored as typed, blanks included.
    const QString before = CurrentResources().GetCurrencySymbol();
    CurrentResources().SetCurrencySymbol(ui->edtCurrency->text());
    // The trail is the database's: a settings dialog without one (the tests') has none to write.
    if (FrameManager && before != ui->edtCurrency->text())
        FrameManager->Audit(QLatin1String(AuditAction::SettingChanged), QStringLiteral("Setting"), QString(),
                            QStringLiteral("Currency"), QStringLiteral("Currency"), before,
                            ui->edtCurrency->text());
}

bool TCommonOptionFrame::SettingsChanged() const
{
    // Trimmed, so "$ " against a stored "$" counts as unchanged and is not saved by the dialog.
    return ui->edtCurrency->text().trimmed() != CurrentResources().GetCurrencySymbol();
}
