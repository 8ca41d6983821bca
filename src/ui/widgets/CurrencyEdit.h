#pragma once

#include <QLineEdit>

// A money box: while it has the focus it edits the plain number ("1234.5"); otherwise it shows
// the value in its display format ("$,0.00;$-,0.00" shows "$1,234.50"). The value changes while
// the user types, and ValueChanged is emitted only when it really changes.
class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);
    // A box named name that shows its amount in the hotel's currency.
    static TCurrencyEdit* InHotelCurrency(QWidget* parent, const QString& name);

    double Value() const { return FValue; }
    void SetValue(double value);

    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);

    // The text shown without the focus, and the text edited with it.
    QString DisplayText() const;
    QString EditText() const;

signals:
    void ValueChanged();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextEdited(const QString& text);
    void ShowValue();
    void ChangeValue(double value);

    double FValue = 0;
    QString FDisplayFormat;
};
