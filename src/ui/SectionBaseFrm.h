#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QAction;

// Base of the sections the main window shows one at a time in its client panel. The main window
// reaches a section only through the six operations below, which do nothing here. A descendant's
// constructor builds all its controls and then calls InitSection (a base constructor cannot call
// the descendant's override). The window's object name is its window name, under which its
// captions are looked up.
class TSectionBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TSectionBaseForm(const QString& windowName, QWidget* parent = nullptr);

    virtual void InitSection() {}
    virtual void RefreshSection() {}
    virtual void SelectPrior() {}
    virtual void SelectNext() {}
    virtual void AddRecord() {}
    virtual void DeleteRecord() {}

    QString ComponentCaption(const QString& name, const QString& defaultText) const;
    void SetCaption(QObject* component, const QString& defaultText);
    void SetHint(QWidget* component, const QString& defaultText);
};

// The Add, Edit and Delete commands of a list section (rooms, room types, users): actions named
// "AddAction", "EditAction" and "DeleteAction" owned by the section, with their captions.
class TRecordActions : public QObject {
    Q_OBJECT
public:
    explicit TRecordActions(TSectionBaseForm* section, const QString& addCaption = QStringLiteral("&Add..."),
                            const QString& editCaption = QStringLiteral("&Edit..."),
                            const QString& deleteCaption = QStringLiteral("&Delete"));

    QAction* AddAction() const { return FAdd; }
    QAction* EditAction() const { return FEdit; }
    QAction* DeleteAction() const { return FDelete; }

    void BindButtons(QAbstractButton* add, QAbstractButton* edit, QAbstractButton* del);
    // Looks the three captions up again (the caption table may have been loaded since).
    void SetCaptions();
    // Adding and editing need the right to add and edit, deleting the right to change; editing
    // and deleting also need a selected record.
    void UpdateStates(bool mayAddOrEdit, bool mayChange, bool hasSelection);

private:
    QAction* NewAction(const QString& name);

    TSectionBaseForm* FSection;
    QStringList FCaptions;
    QAction* FAdd;
    QAction* FEdit;
    QAction* FDelete;
};
