#include "ui/widgets/Ribbon.h"

#include "ui/UiUtils.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int PictureSize = 32;

QFrame* NewVerticalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TRibbonButton::TRibbonButton(QAction* action, const QIcon& picture, bool checkable, QWidget* parent)
    : QToolButton(parent)
{
    setIcon(picture);
    setIconSize(QSize(PictureSize, PictureSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setCheckable(checkable);
    setMinimumWidth(56);
    BindButtonToAction(this, action);
}

void TRibbonButton::SetScreenTip(const QString& header, const QString& description)
{
    FTipHeader = header;
    FTipDescription = description;
    QString tip = QStringLiteral("<b>%1</b>").arg(header.toHtmlEscaped());
    if (!description.isEmpty())
        tip += QStringLiteral("<br>%1").arg(description.toHtmlEscaped());
    setToolTip(tip);
}

TRibbonGroup::TRibbonGroup(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    FButtons = new QHBoxLayout;
    FButtons->setSpacing(2);
    layout->addLayout(FButtons, 1);
    FCaption = new QLabel(this);
    FCaption->setAlignment(Qt::AlignCenter);
    FCaption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(FCaption);
    connect(this, &QWidget::windowTitleChanged, FCaption, &QLabel::setText);
}

TRibbonButton* TRibbonGroup::AddButton(const QString& name, QAction* action, const QIcon& picture,
                                       bool checkable)
{
    auto* button = new TRibbonButton(action, picture, checkable, this);
    button->setObjectName(name);
    FButtons->addWidget(button);
    return button;
}

void TRibbonGroup::AddSeparator()
{
    FButtons->addWidget(NewVerticalLine(this));
}

QString TRibbonGroup::Caption() const
{
    return FCaption->text();
}

TRibbonTab::TRibbonTab(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    FGroups = new QHBoxLayout(this);
    FGroups->setContentsMargins(2, 2, 2, 2);
    FGroups->setSpacing(2);
    FGroups->addStretch(1);
}

TRibbonGroup* TRibbonTab::AddGroup(const QString& name)
{
    auto* group = new TRibbonGroup(name, this);
    // Groups stand left to right, each closed by a line, before the stretch at the end.
    const int end = FGroups->count() - 1;
    FGroups->insertWidget(end, group);
    FGroups->insertWidget(end + 1, NewVerticalLine(this));
    return group;
}

TRibbon::TRibbon(QWidget* parent) : QTabWidget(parent)
{
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TRibbonTab* TRibbon::AddTab(const QString& name)
{
    auto* tab = new TRibbonTab(name);
    addTab(tab, name);
    return tab;
}

TRibbonButton* TRibbon::Button(const QString& name) const
{
    return findChild<TRibbonButton*>(name);
}
