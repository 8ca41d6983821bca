/*
 * Provides the frameless base widget of the main window's sections, with helpers that look
 * captions and hints up under the section's window name. It also provides TRecordActions, which
 * creates the Add, Edit and Delete actions on a section, gives them captions, mirrors them onto
 * buttons and enables them from the user's rights and the selection.
 */
#include "ui/SectionBaseFrm.h"

#include "ui/UiUtils.h"

#include <QAbstractButton>
#include <QAction>

TSectionBaseForm::TSectionBaseForm(const QString& windowName, QWidget* parent) : QWidget(parent)
{
    setObjectName(windowName);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A descendant may replace this font later, as InitSection of the record sections does with
    // ApplyDefaultFont.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

QString TSectionBaseForm::ComponentCaption(const QString& name, const QString& defaultText) const
{
    // The scope operator reaches the free function of the same name, rather than calling this
    // member again without end.
    return ::ComponentCaption(this, name, defaultText);
}

void TSectionBaseForm::SetCaption(QObject* component, const QString& defaultText)
{
    SetComponentCaption(this, component, defaultText);
}

void TSectionBaseForm::SetHint(QWidget* component, const QString& defaultText)
{
    SetComponentHint(this, component, defaultText);
}

// The member initialisers can call NewAction because FSection and FCaptions are declared before
// the three action pointers and are set first.
TRecordActions::TRecordActions(TSectionBaseForm* section, const QString& addCaption,
                               const QString& editCaption, const QString& deleteCaption)
    : QObject(section), FSection(section), FCaptions{addCaption, editCaption, deleteCaption},
      FAdd(NewAction(QStringLiteral("AddAction"))), FEdit(NewAction(QStringLiteral("EditAction"))),
      FDelete(NewAction(QStringLiteral("DeleteAction")))
{
    SetCaptions();
}

QAction* TRecordActions::NewAction(const QString& name)
{
    // The actions are parented to the section, not to this object, so they live exactly as long as
    // the section.
    auto* action = new QAction(FSection);
    action->setObjectName(name);
    return action;
}

void TRecordActions::SetCaptions()
{
    // Positions 0, 1 and 2 follow the order of the constructor's captions: Add, Edit, Delete.
    FSection->SetCaption(FAdd, FCaptions.at(0));
    FSection->SetCaption(FEdit, FCaptions.at(1));
    FSection->SetCaption(FDelete, FCaptions.at(2));
}

void TRecordActions::BindButtons(QAbstractButton* add, QAbstractButton* edit, QAbstractButton* del)
{
    BindButtonToAction(add, FAdd);
    BindButtonToAction(edit, FEdit);
    BindButtonToAction(del, FDelete);
}

// For example, a user who may add and edit but not change, with a row selected, gets Add and Edit
// enabled and Delete disabled.
void TRecordActions::UpdateStates(bool mayAddOrEdit, bool mayChange, bool hasSelection)
{
    FAdd->setEnabled(mayAddOrEdit);
    FEdit->setEnabled(mayAddOrEdit && hasSelection);
    FDelete->setEnabled(mayChange && hasSelection);
}
