/*
 * Decides which keys an editor keeps instead of the window's shortcuts. IsEditorKey picks out the
 * shortcut override of Up, Down, Insert or Delete, with at most Shift or a keypad flag held.
 * AcceptEditorKeyOverride accepts it, and TEditorKeyGuard applies the same check to stock Qt
 * editors through one application-wide event filter.
 */
#include "ui/widgets/EditKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsEditorKey(const QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Shift+Insert and Shift+Delete are the editors' paste and cut; Ctrl and Alt combinations
    // stay with the window.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

bool AcceptEditorKeyOverride(QEvent* event)
{
    if (!IsEditorKey(event))
        return false;
    event->accept();
    return true;
}

void TEditorKeyGuard::InstallOnApplication()
{
    // Being static, a second call finds the guard and installs nothing; parented to qApp, the
    // guard lives as long as the application.
    static TEditorKeyGuard* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new TEditorKeyGuard(qApp);
    qApp->installEventFilter(guard);
}

bool TEditorKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Only the five editor kinds are checked; an accepted override keeps the key from the
    // shortcut, so it goes on to the editor.
    if (event->type() == QEvent::ShortcutOverride &&
        (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched) ||
         qobject_cast<QAbstractSpinBox*>(watched) || qobject_cast<QTextEdit*>(watched) ||
         qobject_cast<QPlainTextEdit*>(watched)))
        return AcceptEditorKeyOverride(event);
    return false;
}
