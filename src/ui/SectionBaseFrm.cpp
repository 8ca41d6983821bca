#include "ui/SectionBaseFrm.h"

#include "ui/UiUtils.h"

#include <QAbstractButton>
#include <QAction>

TSectionBaseForm::TSectionBaseForm(const QString& windowName, QWidget* parent) : QWidget(parent)
{
    setObjectName(windowName);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

QString TSectionBaseForm::ComponentCaption(const QString& name, const QString& defaultText) const
{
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

TRecordActions::TRecordActions(TSectionBaseForm* section)
    : QObject(section), FAdd(NewAction(section, QStringLiteral("AddAction"), QStringLiteral("&Add..."))),
      FEdit(NewAction(section, QStringLiteral("EditAction"), QStringLiteral("&Edit..."))),
      FDelete(NewAction(section, QStringLiteral("DeleteAction"), QStringLiteral("&Delete")))
{
}

QAction* TRecordActions::NewAction(TSectionBaseForm* section, const QString& name, const QString& defaultText)
{
    auto* action = new QAction(section);
    action->setObjectName(name);
    section->SetCaption(action, defaultText);
    return action;
}

void TRecordActions::BindButtons(QAbstractButton* add, QAbstractButton* edit, QAbstractButton* del)
{
    BindButtonToAction(add, FAdd);
    BindButtonToAction(edit, FEdit);
    BindButtonToAction(del, FDelete);
}

void TRecordActions::UpdateStates(bool mayChange, bool hasSelection)
{
    FAdd->setEnabled(mayChange);
    FEdit->setEnabled(mayChange && hasSelection);
    FDelete->setEnabled(mayChange && hasSelection);
}
