#include "admin/CommonOptionFrm.h"

#include "admin/ResourceManagerClasses.h"
#include "ui_CommonOptionFrm.h"

namespace {

// The program's currency service, or one on the program's settings while none exists.
TResourceManager& Resources()
{
    static TResourceManager standIn;
    return ResourceManager ? *ResourceManager : standIn;
}

} // namespace

TCommonOptionFrame::TCommonOptionFrame(QWidget* parent)
    : TOptionBaseFrame(parent), ui(std::make_unique<Ui::CommonOptionFrame>())
{
    ui->setupUi(this);
    LoadSettings();
}

TCommonOptionFrame::~TCommonOptionFrame() = default;

void TCommonOptionFrame::LoadSettings()
{
    // The texts of this page are fixed.
    SetPageTitle(QStringLiteral("Common"));
    ui->grpCurrency->setTitle(QStringLiteral("Currency (Need Restart *)"));
    ui->lblCurrency->setText(QStringLiteral("Currency &Symbol"));
    ui->edtCurrency->setText(Resources().GetCurrencySymbol());
}

void TCommonOptionFrame::FocusFirstControl()
{
    if (ui->edtCurrency->isVisible() && ui->edtCurrency->isEnabled())
        ui->edtCurrency->setFocus();
}

void TCommonOptionFrame::SaveSettings()
{
    // Stored as typed, blanks included.
    Resources().SetCurrencySymbol(ui->edtCurrency->text());
}

bool TCommonOptionFrame::SettingsChanged() const
{
    return ui->edtCurrency->text().trimmed() != Resources().GetCurrencySymbol();
}
