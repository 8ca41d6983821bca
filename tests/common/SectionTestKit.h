#pragma once

// Helpers for the tests of the list sections and their editors: filling a dialog the way a user
// does, reading what a grid shows, and the logged-in user.

#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace SectionTestKit {

// Logs the built-in administrator in (empty password) and gives the session the role.
inline void LogIn(int roleID = 1)
{
    FrameManager->Login(QStringLiteral("{0CB966CE-97FC-4E06-8E42-BC7946880687}"), QString());
    FrameManager->CurrentUser()->SetRoleID(roleID);
}

template <typename W> W* Child(const QObject* parent, const QString& name)
{
    W* child = parent->findChild<W*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// What the grid shows in one column, rows as displayed.
inline QStringList ColumnTexts(const TGridView* grid, int identity)
{
    QStringList texts;
    for (int row = 0; row < grid->RowCount(); ++row)
        texts << grid->DisplayText(row, identity);
    return texts;
}

inline QString FocusedText(const TGridView* grid, int identity)
{
    return grid->FocusedRow() < 0 ? QString() : grid->DisplayText(grid->FocusedRow(), identity);
}

// A double-click on a displayed row, as the user does it.
inline void DoubleClickRow(TGridView* grid, int row)
{
    const QRect cell =
        grid->Table()->visualRect(grid->RowsModel()->index(row, grid->VisibleColumns().value(0)));
    QTest::mouseDClick(grid->Table()->viewport(), Qt::LeftButton, {}, cell.center());
}

// Sets the controls named in entries as a user would: a text box is emptied and typed into, a
// drop-down list gets the item with that text, a memo gets the text, a check box is ticked for
// "1" and cleared for anything else.
inline void Fill(QDialog& dialog, const QMap<QString, QString>& entries)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        QWidget* control = Child<QWidget>(&dialog, it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, it.value());
        } else if (auto* combo = qobject_cast<TPickCombo*>(control)) {
            combo->SetText(it.value());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            memo->setPlainText(it.value());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(it.value() == QLatin1String("1"));
        }
    }
}

// What became of one try to save in an editor: the editor, whether OK could be clicked and
// whether the editor was still open afterwards.
struct TOkAttempt {
    const QDialog* Editor = nullptr;
    bool OkEnabled = false;
    bool StillOpen = false;
};

// A dialog script: fill the entries, click OK and give back the dialog's result (OK only when
// the dialog saved), noting the attempt.
inline std::function<int(QDialog&)> TryOk(const QMap<QString, QString>& entries, TOkAttempt& attempt)
{
    return [entries, &attempt](QDialog& dialog) {
        attempt.Editor = &dialog;
        Fill(dialog, entries);
        auto* ok = Child<QPushButton>(&dialog, QStringLiteral("btnOK"));
        attempt.OkEnabled = ok->isEnabled();
        QTest::mouseClick(ok, Qt::LeftButton);
        attempt.StillOpen = dialog.isVisible();
        return dialog.result();
    };
}

inline std::function<int(QDialog&)> FillAndOk(const QMap<QString, QString>& entries)
{
    return [entries](QDialog& dialog) {
        TOkAttempt attempt;
        return TryOk(entries, attempt)(dialog);
    };
}

// A section as the main window shows it: built, shown and searched once.
template <typename TSection> std::unique_ptr<TSection> ShownSection()
{
    auto section = std::make_unique<TSection>();
    section->resize(800, 500);
    section->show();
    section->RefreshSection();
    return section;
}

// A dialog script that reads the dialog and cancels it.
inline std::function<int(QDialog&)> Inspect(const std::function<void(QDialog&)>& look)
{
    return [look](QDialog& dialog) {
        look(dialog);
        return 2;
    };
}

} // namespace SectionTestKit
