#pragma once

#include <QObject>

class QEvent;

// The main window binds Up, Down, Insert and Delete to commands of the current section. While a
// text box, combo, spin or date box has the focus those keys belong to it: the editors accept the
// shortcut override for them, so the key reaches the editor and not the window's command.
bool IsEditorKey(const QEvent* event);
// For an editor's event(): accepts the override of an editor key and says whether it did.
bool AcceptEditorKeyOverride(QEvent* event);

// The same rule for the plain Qt editors of every window: installed once on the application, it
// accepts the override of editor keys sent to a line edit, combo, spin box or text edit.
class TEditorKeyGuard : public QObject {
    Q_OBJECT
public:
    static void InstallOnApplication();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
