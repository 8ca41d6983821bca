#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

class QAction;
class QKeyEvent;
class TRibbon;
class TRibbonButton;
class TRibbonGroup;
class TSectionBaseForm;

// The sections of the main window, in the order they are created.
enum class TSectionKind { Reservation, RoomSearch, RoomType, Room, LeadTimeReport, Admin, Today };
constexpr int SectionKindCount = 7;

// Makes the section of a kind, or returns null when the program has no such section; the
// section's constructor runs its InitSection.
using TSectionFactory = std::function<TSectionBaseForm*(TSectionKind)>;

// The main window: a ribbon with the Home and Maintenance tabs, the client panel that shows one
// section at a time, and a status bar. It is created before the login and shown (maximised) only
// after it; its first showing creates the sections and the currency service, and from then on
// its commands work. Closing it asks the exit question; Yes runs the shutdown order: the data
// manager, the currency service, the sections (which save their column widths), the
// configuration store.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Sections come from the factory, by default the program's own.
    explicit TMainForm(TSectionFactory sectionFactory = TSectionFactory());
    ~TMainForm() override;

    // The program's sections; null for a kind the program does not have yet.
    static TSectionBaseForm* CreateProgramSection(TSectionKind kind);

    // Shows the window maximised. On a screen without a window manager, which maximises nothing,
    // the window is given the screen's whole free area itself.
    void ShowMaximised();

    TSectionBaseForm* CurrentSection() const { return FCurrentSection; }
    // Null before the first showing, after the shutdown, and for a kind that has no section.
    TSectionBaseForm* Section(TSectionKind kind) const;
    TRibbon* Ribbon() const { return FRibbon; }
    // One of the window's commands by its name ("RoomAction", "AddAction", ...), or null.
    QAction* Action(const QString& name) const;

    // Makes the section current (reloading it only when it was not current) and presses its
    // button alone.
    void SwitchSection(TSectionBaseForm* target);

    void TodayActionExecute();
    void RoomSearchCenterActionExecute();
    void ReservationActionExecute();
    void RoomTypeActionExecute();
    void RoomActionExecute();
    void LeadTimeReportActionExecute();
    void AdminActionExecute();
    void PayMethodActionExecute();
    void ChangePasswordActionExecute();
    void CommonOptionActionExecute();
    void HelpActionExecute();
    void AboutActionExecute();
    void RefreshActionExecute();
    void AddActionExecute();
    void DeleteActionExecute();
    void UpActionExecute();
    void DownActionExecute();
    void BackupDBActionExecute();
    void RestoreDBActionExecute();
    void AuditTrailActionExecute();

    // The address of the online help page.
    static QString HelpAddress();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    void CreateActions();
    QAction* NewAction(const QString& name, const QString& defaultText, void (TMainForm::*handler)(),
                       const QList<QKeySequence>& keys = {});
    void CreateSections();
    void BuildRibbon();
    void BuildHomeTab();
    void BuildMaintenanceTab();
    TRibbonButton* AddButton(TRibbonGroup* group, const QString& buttonName, const QString& actionName,
                             const QString& picture, bool checkable);
    void AddSectionButton(TRibbonGroup* group, TSectionKind kind);
    void SetTexts();
    void SetScreenTip(TRibbonButton* button, const QString& tipName, const QString& defaultHeader,
                      const QString& defaultDescription = QString());
    void SwitchTo(TSectionKind kind);
    void RunOnCurrentSection(void (TSectionBaseForm::*operation)());
    void PlaceSection(TSectionBaseForm* section);
    TSectionBaseForm* FirstSection() const;
    void FreeSections();
    bool KeepsEditingKey(const QKeyEvent* key) const;

    TSectionFactory FSectionFactory;
    TRibbon* FRibbon;
    QWidget* FMainPanel;
    std::map<QString, QAction*> FActions;
    std::array<TSectionBaseForm*, SectionKindCount> FSections{};
    std::array<TRibbonButton*, SectionKindCount> FSectionButtons{};
    TSectionBaseForm* FCurrentSection = nullptr;
    bool FShown = false;
    bool FClosed = false;
    // Set when the program must end at once (its database was replaced by a restore).
    bool FCloseWithoutAsking = false;
};
