/*
 * Edits a date in a line edit, with a calendar popup opened by the trailing button, Alt+Down or
 * F4. FDate holds the value: typing changes it only when the text is a complete date in
 * DisplayFormat, and leaving the box or pressing Enter commits the text through CommitTypedText,
 * which accepts a looser form too and falls back to today. The popup writes back through PickDate
 * and SetDate, and every change ends in ChangeDate, which emits DateChanged only for a different
 * date. FCalendar points at the one open popup and is cleared when that popup is destroyed.
 */
#include "ui/widgets/DateEdit.h"

#include "ui/UiUtils.h"
#include "ui/widgets/EditKeys.h"
#include "ui/widgets/Pictures.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typed text can be no longer than the format pattern itself.
    setMaxLength(DisplayFormat().size());
    FDropDown = addAction(AppIcon(QStringLiteral("Calendar")), QLineEdit::TrailingPosition);
    FDropDown->setObjectName(QStringLiteral("DropDownAction"));
    connect(FDropDown, &QAction::triggered, this, &TDateEdit::ShowCalendar);
    // Connected first, so the box holds its final value before any exit handler of a window runs.
    connect(this, &QLineEdit::textEdited, this, &TDateEdit::TextEdited);
    connect(this, &QLineEdit::editingFinished, this, &TDateEdit::CommitTypedText);
}

void TDateEdit::SetDate(const QDate& date)
{
    // Invalid dates become the null date, which shows as an empty box.
    const QDate value = date.isValid() ? date : QDate();
    setText(value.isNull() ? QString() : value.toString(DisplayFormat()));
    ChangeDate(value);
}

TDateTime TDateEdit::DateTime() const
{
    // An empty box reads as 0.
    return FDate.isNull() ? 0 : DateTimeFromQDate(FDate);
}

void TDateEdit::SetDateTime(TDateTime value)
{
    SetDate(QDateFromDateTime(value));
}

void TDateEdit::SetShowDropDown(bool show)
{
    FDropDown->setVisible(show);
}

void TDateEdit::ShowCalendar()
{
    // Neither a read-only nor a disabled box opens the popup, whatever the key or button.
    if (isReadOnly() || !isEnabled())
        return;
    // Any earlier popup is deleted first, so at most one exists.
    delete FCalendar;
    FCalendar = new QFrame(this, Qt::Popup);
    FCalendar->setObjectName(QStringLiteral("CalendarPopup"));
    // A Qt::Popup closes when the user clicks outside it; delete-on-close plus the destroyed
    // handler keep FCalendar from pointing at a freed frame.
    FCalendar->setAttribute(Qt::WA_DeleteOnClose);
    FCalendar->setFrameShape(QFrame::StyledPanel);
    connect(FCalendar, &QObject::destroyed, this, [this] { FCalendar = nullptr; });

    auto* layout = new QVBoxLayout(FCalendar);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* calendar = new QCalendarWidget(FCalendar);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setFirstDayOfWeek(Qt::Monday);
    // Opens on the current date, or on today for an empty box.
    calendar->setSelectedDate(FDate.isNull() ? QDate::currentDate() : FDate);
    connect(calendar, &QCalendarWidget::clicked, this, &TDateEdit::PickDate);
    connect(calendar, &QCalendarWidget::activated, this, &TDateEdit::PickDate);
    layout->addWidget(calendar);
    if (FShowTodayButton) {
        auto* today = new QPushButton(
            GetCaptionText(QStringLiteral("DateEdit"), QStringLiteral("btnToday"), QStringLiteral("Today")),
            FCalendar);
        today->setObjectName(QStringLiteral("btnToday"));
        connect(today, &QPushButton::clicked, this, [this] { PickDate(QDate::currentDate()); });
        layout->addWidget(today, 0, Qt::AlignHCenter);
    }
    FCalendar->adjustSize();
    // Placed just under the box, in screen coordinates.
    FCalendar->move(mapToGlobal(QPoint(0, height())));
    FCalendar->show();
    calendar->setFocus();
}

bool TDateEdit::event(QEvent* event)
{
    if (AcceptEditorKeyOverride(event))
        return true;
    return QLineEdit::event(event);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // The key opening the calendar is consumed and never reaches the line edit.
    if (altDown || event->key() == Qt::Key_F4) {
        ShowCalendar();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CommitTypedText();
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::TextEdited(const QString& text)
{
    // Only a complete date counts while typing; anything else waits for the box to be left.
    const QDate typed = ParseDate(text, true);
    // Partial text leaves FDate as it was.
    if (typed.isValid())
        ChangeDate(typed);
}

void TDateEdit::CommitTypedText()
{
    if (isReadOnly())
        return;
    const QString text = this->text().trimmed();
    // An emptied box clears the date; unreadable text becomes today, and SetDate rewrites the text
    // in display format either way.
    if (text.isEmpty()) {
        SetDate(QDate());
        return;
    }
    const QDate typed = ParseDate(text, false);
    SetDate(typed.isValid() ? typed : QDate::currentDate());
}

void TDateEdit::ChangeDate(const QDate& date)
{
    // Setting the date it already holds emits no DateChanged.
    if (date == FDate)
        return;
    FDate = date;
    emit DateChanged();
}

void TDateEdit::PickDate(const QDate& date)
{
    // The popup is closed before the date is set, and the focus returns to the box.
    if (FCalendar)
        FCalendar->close();
    SetDate(date);
    setFocus();
}

QDate TDateEdit::ParseDate(const QString& text, bool strict)
{
    QDate date = QDate::fromString(text, DisplayFormat());
    // Strict parsing takes the display format only; lenient parsing also takes year-month-day with
    // one-digit months and days.
    if (!date.isValid() && !strict)
        date = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
    return date;
}
