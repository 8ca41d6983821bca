#pragma once

#include <QSpinBox>

// A whole-number box with a lower limit (0 unless set) and no upper limit worth the name.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    void SetMinValue(int minimum) { setMinimum(minimum); }

protected:
    bool event(QEvent* event) override;
};
