#pragma once

#include <QFrame>

// One page of the settings dialog. A page's constructor builds its controls and then calls its
// LoadSettings (a base constructor cannot call the override).
class TOptionBaseFrame : public QFrame {
    Q_OBJECT
public:
    explicit TOptionBaseFrame(QWidget* parent = nullptr) : QFrame(parent) {}

    // Sets the page title and texts and fills the controls from the stored settings.
    virtual void LoadSettings() = 0;
    virtual void FocusFirstControl() = 0;
    virtual void SaveSettings() = 0;
    // Whether the controls differ from the stored settings.
    virtual bool SettingsChanged() const = 0;

    QString PageTitle() const { return FPageTitle; }

protected:
    void SetPageTitle(const QString& title) { FPageTitle = title; }

private:
    QString FPageTitle;
};
