#pragma once

#include "core/DateUtils.h"

#include <QDate>
#include <QLineEdit>

class QAction;
class QFrame;

// A date box: shows and accepts "yyyy-mm-dd", may be empty, drops down a calendar (optionally
// with a Today button). A complete date typed is taken at once; on leaving the box an empty text
// leaves it empty and an unreadable text becomes today. DateChanged is emitted only when the
// date really changes, whether typed, picked or set by the program.
class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The date shown; a null date when the box is empty.
    QDate Date() const { return FDate; }
    void SetDate(const QDate& date);
    // As a day number; an empty box reads as 0, a date long past. The time of day is dropped.
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    bool IsEmpty() const { return FDate.isNull(); }
    // Takes the text as typed ("2027-1-2"), as leaving the box does; Enter does it before anyone
    // hears of the key, so a search started by Enter uses the date on the screen.
    void CommitTypedText();

    // The drop-down button and the calendar's Today button (both shown by default).
    void SetShowDropDown(bool show);
    void SetShowTodayButton(bool show) { FShowTodayButton = show; }

    // Drops the calendar down under the box (not in read-only mode).
    void ShowCalendar();
    // The open calendar, or none.
    QFrame* Calendar() const { return FCalendar; }

    static QString DisplayFormat() { return QStringLiteral("yyyy-MM-dd"); }

signals:
    void DateChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited(const QString& text);
    void ChangeDate(const QDate& date);
    void PickDate(const QDate& date);
    static QDate ParseDate(const QString& text, bool strict);

    QDate FDate;
    QAction* FDropDown;
    QFrame* FCalendar = nullptr;
    bool FShowTodayButton = true;
};
