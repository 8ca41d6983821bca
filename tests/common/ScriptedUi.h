#pragma once

// For GUI tests: answers every message box, question, file dialog, address and modal dialog at
// once instead of showing it, and records what was asked. Install one on the stack of a test:
//
//     TScriptedUi ui;
//     ui.Answers = {true};                      // the first question is answered Yes
//     ui.Dialogs = {[](QDialog& d) { ...; return d.result(); }};
//     section.DeleteRecord();
//     QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{"Are you sure ...?"});

#include "ui/UiUtils.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class TScriptedUi {
public:
    enum TKind { Information, Error, Question, OpenFile, SaveFile, Url, Dialog, Choice };

    struct TAsked {
        TKind Kind;
        QWidget* Owner;
        QString Title;
        QString Text; // message, question, file name proposed, address, or the dialog's object name
    };

    QList<TAsked> Asked;
    // Answers to the questions in order; a question beyond them is answered No.
    QList<bool> Answers;
    // File names chosen in the file dialogs in order; beyond them the dialog is cancelled.
    QStringList FileNames;
    // Scripts run on the program's modal dialogs in order, shown (not modal); each returns the
    // modal result. A dialog beyond them is cancelled. A script may click OK and return
    // dialog.result().
    QList<std::function<int(QDialog&)>> Dialogs;
    bool UrlOpens = true;
    // Buttons chosen in the boxes with buttons of their own (AskChoice), by index, in order;
    // beyond them the last button (the one Esc takes) is chosen.
    QList<int> Choices;
    // The buttons each of those boxes offered, in order.
    QList<QStringList> ChoiceButtons;

    TScriptedUi() : FScope(Handlers()) {}

    QStringList Texts(TKind kind) const
    {
        QStringList texts;
        for (const TAsked& asked : Asked) {
            if (asked.Kind == kind)
                texts << asked.Text;
        }
        return texts;
    }

private:
    TUiHandlers Handlers()
    {
        TUiHandlers h;
        h.Message = [this](QWidget* owner, TMessageKind kind, const QString& title, const QString& text) {
            Asked.append({kind == TMessageKind::Error ? Error : Information, owner, title, text});
        };
        h.Question = [this](QWidget* owner, const QString& title, const QString& text) {
            Asked.append({Question, owner, title, text});
            return !Answers.isEmpty() && Answers.takeFirst();
        };
        h.Choice = [this](QWidget* owner, const QString& title, const QString& text,
                          const QStringList& buttons) {
            Asked.append({Choice, owner, title, text});
            ChoiceButtons.append(buttons);
            return Choices.isEmpty() ? int(buttons.size()) - 1 : Choices.takeFirst();
        };
        h.OpenFile = [this](const TFileRequest& r) { return AnswerFile(OpenFile, r); };
        h.SaveFile = [this](const TFileRequest& r) { return AnswerFile(SaveFile, r); };
        h.OpenUrl = [this](const QUrl& url) {
            Asked.append({Url, nullptr, QString(), url.toString()});
            return UrlOpens;
        };
        h.RunModal = [this](QDialog& dialog) {
            Asked.append({Dialog, dialog.parentWidget(), dialog.windowTitle(), dialog.objectName()});
            if (Dialogs.isEmpty())
                return 2;
            const auto script = Dialogs.takeFirst();
            dialog.show();
            const int result = script(dialog);
            dialog.hide();
            return result;
        };
        return h;
    }

    TFileAnswer AnswerFile(TKind kind, const TFileRequest& request)
    {
        Asked.append({kind, request.Owner, request.Title, request.FileName});
        if (FileNames.isEmpty())
            return {};
        return {FileNames.takeFirst(), request.Filter.section(QStringLiteral(";;"), 0, 0)};
    }

    TUiHandlersScope FScope;
};
