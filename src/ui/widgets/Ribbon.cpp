/*
 * Builds a ribbon from a QTabWidget. Its pages hold groups of large tool buttons side by side,
 * each group closed by a vertical line. Each button shows a 32 pixel picture above its text and
 * sizes itself through SizeFor. It prefers one line of text and, when squeezed, falls back to the
 * two-line break TwoLineText picks, while paintEvent shows whichever text fits the present width.
 * A group's caption follows its window title, and TRibbon::Button finds a button on any tab by
 * object name.
 */
#include "ui/widgets/Ribbon.h"

#include "ui/UiUtils.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

const int PictureSize = 32;
// A short word under a picture still gives a button enough room to be clicked.
const int MinimumButtonWidth = 48;

// The text broken at the space nearest its middle; a single word stays as it is.
QString TwoLineText(const QString& text)
{
    // Example: "New Room Type" has size 13 and middle 6, with spaces at 3 and 8. These lie 3 and 2
    // from the middle, so the break falls at 8, giving "New Room" over "Type". The strict
    // comparison keeps the earlier space on a tie.
    const int middle = text.size() / 2;
    int best = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    }
    if (best < 0)
        return text;
    return text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
}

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
    // A tool button keeps its size; this one may narrow down to its text on two lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    BindButtonToAction(this, action);
}

QSize TRibbonButton::SizeFor(const QString& text, int spaceWidths) const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.size(Qt::TextShowMnemonic, text).width() +
                          spaceWidths * metrics.horizontalAdvance(QLatin1Char(' '));
    const QSize content(std::max(option.iconSize.width(), textWidth),
                        option.iconSize.height() + 4 + metrics.height() * 2);
    return style()
        ->sizeFromContents(QStyle::CT_ToolButton, &option, content, this)
        .expandedTo(QSize(MinimumButtonWidth, 0));
}

QSize TRibbonButton::sizeHint() const
{
    // Two spaces of slack beside the one-line text, so the preferred width does not cut the text
    // right at its edges.
    return SizeFor(text(), 2);
}

QSize TRibbonButton::minimumSizeHint() const
{
    // In a narrow window the buttons close up to their text on two lines, so that no word is cut.
    return SizeFor(TwoLineText(text()), 0);
}

QString TRibbonButton::ShownText() const
{
    // Breaks the text only below the one-line preferred width. The layout never goes below
    // minimumSizeHint, which is sized for the broken text, so that text fits.
    return width() < sizeHint().width() ? TwoLineText(text()) : text();
}

void TRibbonButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // initStyleOption fills the option with text(); this swaps in the text for the present width
    // before the style paints.
    option.text = ShownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void TRibbonButton::SetScreenTip(const QString& header, const QString& description)
{
    // Kept apart from the tooltip HTML, so the accessors return the plain header and description.
    FTipHeader = header;
    FTipDescription = description;
    // Escaping makes characters such as < or & in the header or description show as typed in the
    // rich-text tooltip.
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
    // Stretch factor 1 gives the button row any extra height, so the caption stays at the bottom.
    layout->addLayout(FButtons, 1);
    FCaption = new QLabel(this);
    FCaption->setAlignment(Qt::AlignCenter);
    FCaption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(FCaption);
    // The caption label follows every change of the window title, which is how the caption is set.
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
    // The trailing stretch keeps the groups packed to the left.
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
    // Created without a parent; addTab reparents the page into the tab widget.
    auto* tab = new TRibbonTab(name);
    addTab(tab, name);
    return tab;
}

TRibbonButton* TRibbon::Button(const QString& name) const
{
    // findChild searches recursively, so it looks through every tab and group. It returns null
    // when no button has the name, and one of them when several share it.
    return findChild<TRibbonButton*>(name);
}
