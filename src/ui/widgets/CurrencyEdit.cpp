/*
 * Edits a double amount in a line edit where FValue holds the value and the text only shows it.
 * Typed text passes the validator, TextEdited parses it, and ChangeValue stores the number and
 * signals a real change. ShowValue rewrites the text in edit form while the box has the focus and
 * in display form otherwise; focus changes, SetValue and SetDisplayFormat all go through it.
 */
#include "ui/widgets/CurrencyEdit.h"

#include "store/FormatUtils.h"
#include "store/ResourceManagerClasses.h"
#include "ui/widgets/EditKeys.h"

#include <QLocale>
#include <QRegularExpressionValidator>

namespace {

// Typed text as a number: the user's decimal separator or a full stop; nothing readable is 0.
double ParseAmount(const QString& text)
{
    // The user's locale is tried first, then the C locale so a full stop also works; text such as
    // "", "-" or "." gives 0.
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0;
}

} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    // Allows an optional minus, digits and one decimal separator, locale or full stop; no group
    // separators. The separator is escaped since it could be a regex character.
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*(?:(?:%1|\\.)[0-9]*)?").arg(point)), this));
    connect(this, &QLineEdit::textEdited, this, &TCurrencyEdit::TextEdited);
    ShowValue();
}

void TCurrencyEdit::SetValue(double value)
{
    ChangeValue(value);
    ShowValue();
}

TCurrencyEdit* TCurrencyEdit::InHotelCurrency(QWidget* parent, const QString& name)
{
    auto* edit = new TCurrencyEdit(parent);
    edit->setObjectName(name);
    edit->SetDisplayFormat(CurrentResources().CurrencyDisplayFormat());
    return edit;
}

void TCurrencyEdit::SetDisplayFormat(const QString& format)
{
    FDisplayFormat = format;
    ShowValue();
}

QString TCurrencyEdit::DisplayText() const
{
    // Without a format the display text is the same as the edit text.
    return FDisplayFormat.isEmpty() ? EditText() : FormatFloat(FDisplayFormat, FValue);
}

QString TCurrencyEdit::EditText() const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Shortest round-trip digits with no grouping and no trailing zeros: 1234.5 shows as "1234.5".
    return locale.toString(FValue, 'f', QLocale::FloatingPointShortest);
}

bool TCurrencyEdit::event(QEvent* event)
{
    if (AcceptEditorKeyOverride(event))
        return true;
    return QLineEdit::event(event);
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Runs after the base handler so hasFocus() is already true and the edit form is chosen;
    // selecting all lets typing replace the amount.
    ShowValue();
    selectAll();
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // After the base handler hasFocus() is false, so the display form is shown.
    ShowValue();
}

void TCurrencyEdit::TextEdited(const QString& text)
{
    ChangeValue(ParseAmount(text));
}

void TCurrencyEdit::ShowValue()
{
    // The validator only judges typing; the display text (symbol, separators) is set directly.
    const QValidator* typing = validator();
    setValidator(nullptr);
    setText(hasFocus() ? EditText() : DisplayText());
    setValidator(typing);
}

void TCurrencyEdit::ChangeValue(double value)
{
    // Exact comparison; setting the same value emits no ValueChanged.
    if (value == FValue)
        return;
    FValue = value;
    emit ValueChanged();
}
