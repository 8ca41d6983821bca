#pragma once

#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;

// A large ribbon button: a 32 x 32 picture above its text, showing an action (text, enabled
// state, trigger). A checkable button is pressed or released only by the program, so clicking
// the pressed button of the current section does not release it.
class TRibbonButton : public QToolButton {
    Q_OBJECT
public:
    TRibbonButton(QAction* action, const QIcon& picture, bool checkable, QWidget* parent);

    // A screen tip: a bold header, optionally a description under it.
    void SetScreenTip(const QString& header, const QString& description = QString());
    QString ScreenTipHeader() const { return FTipHeader; }
    QString ScreenTipDescription() const { return FTipDescription; }

    // A button always has room for two lines of text under its picture; narrower than its text on
    // one line, it breaks the text into two lines (at the space nearest the middle) rather than
    // cutting it short.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as the button shows it at its present width.
    QString ShownText() const;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    // The size that shows the text whole, with room for spaceWidths spaces beside it.
    QSize SizeFor(const QString& text, int spaceWidths) const;

    QString FTipHeader;
    QString FTipDescription;
};

// A group of buttons with its caption under them. The caption is the group's window title, so
// the caption helpers set it like any other component's text.
class TRibbonGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonGroup(const QString& name, QWidget* parent);

    TRibbonButton* AddButton(const QString& name, QAction* action, const QIcon& picture,
                             bool checkable = false);
    void AddSeparator();
    QString Caption() const;

private:
    QHBoxLayout* FButtons;
    QLabel* FCaption;
};

// One page of the ribbon: its groups side by side. Its tab text is set like a tab page's.
class TRibbonTab : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonTab(const QString& name, QWidget* parent = nullptr);
    TRibbonGroup* AddGroup(const QString& name);

private:
    QHBoxLayout* FGroups;
};

// The ribbon across the top of the main window: tabs of groups of large buttons.
class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    TRibbonTab* AddTab(const QString& name);
    // A button of any tab by its name, or none.
    TRibbonButton* Button(const QString& name) const;
};
