/*
 * Builds and runs the main window. The constructor makes only the empty ribbon, the client panel
 * and the disabled commands; the first show event, after a login, creates the resource manager,
 * the sections through the section factory, the ribbon buttons and captions, then enables the
 * commands and places the first section. Section commands reach only the current section through
 * RunOnCurrentSection, and SwitchSection moves one section at a time into the client panel.
 * Closing asks the exit question, then tears down the data manager, resource manager, sections and
 * configuration store in that order, while event keeps editing keys away from the window's
 * shortcuts.
 */
#include "app/MainFrm.h"

#include "admin/AdminSectionFrm.h"
#include "admin/AuditListFrm.h"
#include "admin/BackupRestore.h"
#include "admin/OptionFrm.h"
#include "admin/PasswordFrm.h"
#include "core/ConfigManagerClasses.h"
#include "reports/LeadTimeReportSectionFrm.h"
#include "reservations/ReservationSectionFrm.h"
#include "roomsearch/RoomSearchSectionFrm.h"
#include "setup/LookupEditFrm.h"
#include "setup/RoomSectionFrm.h"
#include "setup/RoomTypeSectionFrm.h"
#include "store/FrameManagerClasses.h"
#include "store/ResourceManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "today/TodaySectionFrm.h"
#include "ui/AboutFrm.h"
#include "ui/SectionBaseFrm.h"
#include "ui/UiUtils.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/Ribbon.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The window opens at InitialClientSize, centred on the primary screen, and cannot be made smaller
// than MinimumWindowSize.
const QSize InitialClientSize(800, 580);
const QSize MinimumWindowSize(700, 500);
// The lookup kind of the pay methods.
const int PayMethodKind = 4;

// What a section's button shows and which command switches to it.
struct TSectionCommand {
    // Kind also indexes FSections and FSectionButtons when the sections and buttons are made.
    TSectionKind Kind;
    // ActionName is the key of the command in FActions and the object name of its action.
    const char* ActionName;
    const char* ButtonName;
    const char* TipName;
    const char* Text;
    const char* Picture;
    // Digit gives the Ctrl shortcut, for example Key_2 for Reservations.
    Qt::Key Digit;
    // Handler is the slot that the action's triggered signal calls.
    void (TMainForm::*Handler)();
};

// In the order the sections are created.
const TSectionCommand SectionCommands[SectionKindCount] = {
    {TSectionKind::Reservation, "ReservationAction", "barReservation", "stReservation", "Reservations",
     "Reservation", Qt::Key_2, &TMainForm::ReservationActionExecute},
    {TSectionKind::RoomSearch, "RoomSearchCenterAction", "barRoomSearchCenter", "stRoomSearch",
     "Room Search Center", "RoomSearch", Qt::Key_1, &TMainForm::RoomSearchCenterActionExecute},
    {TSectionKind::RoomType, "RoomTypeAction", "barRoomType", "stRoomType", "Room Types", "RoomType",
     Qt::Key_3, &TMainForm::RoomTypeActionExecute},
    {TSectionKind::Room, "RoomAction", "barRoom", "stRoom", "Rooms/Beds", "Room", Qt::Key_4,
     &TMainForm::RoomActionExecute},
    {TSectionKind::LeadTimeReport, "LeadTimeReportAction", "barLeadTime", "stLeadTimeReport",
     "Lead Time Report", "LeadTime", Qt::Key_6, &TMainForm::LeadTimeReportActionExecute},
    {TSectionKind::Admin, "AdminAction", "barStaff", "stAdmin", "Users", "Users", Qt::Key_8,
     &TMainForm::AdminActionExecute},
    {TSectionKind::Today, "TodayAction", "barToday", "stToday", "Today", "Today", Qt::Key_0,
     &TMainForm::TodayActionExecute},
};

// Finds the row by the kind's number, so it depends on each row sitting at the index of its own
// kind.
const TSectionCommand& CommandOf(TSectionKind kind)
{
    return SectionCommands[static_cast<int>(kind)];
}

// Ctrl+digit, and the same digit on the numeric pad.
QList<QKeySequence> CtrlDigitKeys(Qt::Key digit)
{
    // Two sequences, so Ctrl with the digit works from the main keys and from the numeric pad,
    // whose keys carry KeypadModifier.
    return {QKeySequence(QKeyCombination(Qt::ControlModifier, digit)),
            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, digit))};
}

// Text boxes, drop-down lists, date and number boxes use Up, Down, Insert and Delete themselves.
bool IsEditor(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

bool IsEditingKey(int key)
{
    // These are exactly the keys of the Up, Down, Add and Delete window commands.
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Insert || key == Qt::Key_Delete;
}

} // namespace

TMainForm::TMainForm(TSectionFactory sectionFactory)
    : QMainWindow(nullptr),
      FSectionFactory(sectionFactory ? std::move(sectionFactory) : TSectionFactory(&CreateProgramSection))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ApplicationTitle());
    setMinimumSize(MinimumWindowSize);
    resize(InitialClientSize);
    // Without a primary screen the window keeps whatever position the window system gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FRibbon = new TRibbon(this);
    FRibbon->setObjectName(QStringLiteral("MainMenu"));
    // The ribbon takes the menu-bar slot, above the client panel.
    setMenuWidget(FRibbon);

    FMainPanel = new QWidget(this);
    FMainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto* layout = new QVBoxLayout(FMainPanel);
    // No margins, so the current section fills the client panel.
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(FMainPanel);

    statusBar()->setObjectName(QStringLiteral("dxRibbonStatusBar1"));

    // NewAction leaves each action disabled; FormShow enables them after the login.
    CreateActions();
}

void TMainForm::ShowMaximised()
{
    showMaximized();
    // A window manager answers within a moment; without one the window stays at its first size.
    QTimer::singleShot(400, this, [this] {
        QScreen* shown = screen();
        if (!shown || !isMaximized())
            return;
        const QRect area = shown->availableGeometry();
        if (frameGeometry().width() < area.width() * 9 / 10 &&
            frameGeometry().height() < area.height() * 9 / 10)
            setGeometry(area);
    });
}

TMainForm::~TMainForm()
{
    // Destroyed without its close handler (the application quit otherwise): it still frees what
    // it created; the data manager and the configuration store stay with their owner.
    if (FShown && !FClosed) {
        delete ResourceManager;
        ResourceManager = nullptr;
    }
    // Runs in every case; after FormClose it finds the array already empty.
    FreeSections();
}

// The room search center is still to come.
TSectionBaseForm* TMainForm::CreateProgramSection(TSectionKind kind)
{
    // A kind without a case yields null, and the program then runs without that section.
    switch (kind) {
    case TSectionKind::Reservation:
        return new TReservationSectionForm();
    case TSectionKind::RoomSearch:
        return new TRoomSearchSectionForm();
    case TSectionKind::RoomType:
        return new TRoomTypeSectionForm();
    case TSectionKind::Room:
        return new TRoomSectionForm();
    case TSectionKind::LeadTimeReport:
        return new TLeadTimeReportSectionForm();
    case TSectionKind::Admin:
        return new TAdminSectionForm();
    case TSectionKind::Today:
        return new TTodaySectionForm();
    default:
        return nullptr;
    }
}

TSectionBaseForm* TMainForm::Section(TSectionKind kind) const
{
    // Null for a section that the factory did not make or that FreeSections has freed.
    return FSections[static_cast<int>(kind)];
}

QAction* TMainForm::Action(const QString& name) const
{
    const auto found = FActions.find(name);
    // Null for an unknown name; the callers that chain setEnabled rely on the name having been
    // registered in CreateActions.
    return found == FActions.end() ? nullptr : found->second;
}

QString TMainForm::HelpAddress()
{
    return QStringLiteral("https://www.varnholt.com/ostrakon/litehelp.htm");
}

// ---------------------------------------------------------------------------------------------
// Commands

QAction* TMainForm::NewAction(const QString& name, const QString& defaultText, void (TMainForm::*handler)(),
                              const QList<QKeySequence>& keys)
{
    auto* action = new QAction(defaultText, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // Window context: the shortcut fires while any widget of this window has focus, but not from
    // inside a separate dialog window.
    action->setShortcutContext(Qt::WindowShortcut);
    // The commands wait for the first showing, that is for a login.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, handler);
    // Added to the window, so its shortcut works even when no visible button shows the action.
    addAction(action);
    FActions[name] = action;
    return action;
}

void TMainForm::CreateActions()
{
    // Section commands come first, in table order, each with its Ctrl+digit keys; the others have
    // fixed keys or none.
    for (const TSectionCommand& command : SectionCommands)
        NewAction(QLatin1String(command.ActionName), QLatin1String(command.Text), command.Handler,
                  CtrlDigitKeys(command.Digit));
    NewAction(QStringLiteral("PayMethodAction"), QStringLiteral("Pay Methods"),
              &TMainForm::PayMethodActionExecute);
    NewAction(QStringLiteral("ChangePasswordAction"), QStringLiteral("Change Password"),
              &TMainForm::ChangePasswordActionExecute);
    NewAction(QStringLiteral("CommonOptionAction"), QStringLiteral("Settings"),
              &TMainForm::CommonOptionActionExecute);
    NewAction(QStringLiteral("HelpAction"), QStringLiteral("Online &Help"), &TMainForm::HelpActionExecute,
              {QKeySequence(Qt::Key_F1)});
    NewAction(QStringLiteral("AboutAction"), QStringLiteral("Ab&out"), &TMainForm::AboutActionExecute);
    NewAction(QStringLiteral("RefreshAction"), QStringLiteral("Refresh"), &TMainForm::RefreshActionExecute,
              {QKeySequence(Qt::Key_F5)});
    // Insert, Delete, Up and Down are plain keys; event keeps them away from the window while an
    // editor or grid holds focus.
    NewAction(QStringLiteral("AddAction"), QStringLiteral("Add"), &TMainForm::AddActionExecute,
              {QKeySequence(Qt::Key_Insert)});
    NewAction(QStringLiteral("DeleteAction"), QStringLiteral("Delete"), &TMainForm::DeleteActionExecute,
              {QKeySequence(Qt::Key_Delete)});
    NewAction(QStringLiteral("UpAction"), QStringLiteral("Up"), &TMainForm::UpActionExecute,
              {QKeySequence(Qt::Key_Up)});
    NewAction(QStringLiteral("DownAction"), QStringLiteral("Down"), &TMainForm::DownActionExecute,
              {QKeySequence(Qt::Key_Down)});
    NewAction(QStringLiteral("BackupDBAction"), QStringLiteral("Backup Database"),
              &TMainForm::BackupDBActionExecute);
    NewAction(QStringLiteral("RestoreDBAction"), QStringLiteral("Restore Database"),
              &TMainForm::RestoreDBActionExecute);
    NewAction(QStringLiteral("AuditTrailAction"), QStringLiteral("Audit Trail"),
              &TMainForm::AuditTrailActionExecute);
}

void TMainForm::TodayActionExecute()
{
    SwitchTo(TSectionKind::Today);
}

void TMainForm::RoomSearchCenterActionExecute()
{
    SwitchTo(TSectionKind::RoomSearch);
}

void TMainForm::ReservationActionExecute()
{
    SwitchTo(TSectionKind::Reservation);
}

void TMainForm::RoomTypeActionExecute()
{
    SwitchTo(TSectionKind::RoomType);
}

void TMainForm::RoomActionExecute()
{
    SwitchTo(TSectionKind::Room);
}

void TMainForm::LeadTimeReportActionExecute()
{
    SwitchTo(TSectionKind::LeadTimeReport);
}

void TMainForm::AdminActionExecute()
{
    SwitchTo(TSectionKind::Admin);
}

void TMainForm::PayMethodActionExecute()
{
    // Opens the shared lookup-list editor for kind 4, the pay methods, with the list and item
    // titles.
    EditLookupList(PayMethodKind, QStringLiteral("Pay Methods"), QStringLiteral("Pay Method"));
}

void TMainForm::ChangePasswordActionExecute()
{
    TPasswordForm form;
    RunModal(form);
}

void TMainForm::CommonOptionActionExecute()
{
    TOptionForm form;
    form.OpenPage(QStringLiteral("CommonOptionFrame"));
    // The options dialog opens on its common page.
    RunModal(form);
}

void TMainForm::HelpActionExecute()
{
    // Without a browser the desk is told where the help is, rather than left waiting.
    if (!OpenUrl(QUrl(HelpAddress())))
        ShowInfo(this,
                 ComponentCaption(this, QStringLiteral("HelpNotOpened"),
                                  QStringLiteral("No web browser could be opened. The online help is at %1"))
                     .arg(HelpAddress()));
}

void TMainForm::AboutActionExecute()
{
    TAboutForm form;
    RunModal(form);
}

void TMainForm::RefreshActionExecute()
{
    RunOnCurrentSection(&TSectionBaseForm::RefreshSection);
}

void TMainForm::AddActionExecute()
{
    RunOnCurrentSection(&TSectionBaseForm::AddRecord);
}

void TMainForm::DeleteActionExecute()
{
    RunOnCurrentSection(&TSectionBaseForm::DeleteRecord);
}

void TMainForm::UpActionExecute()
{
    RunOnCurrentSection(&TSectionBaseForm::SelectPrior);
}

void TMainForm::DownActionExecute()
{
    RunOnCurrentSection(&TSectionBaseForm::SelectNext);
}

// The section commands reach the current section and nothing else.
void TMainForm::RunOnCurrentSection(void (TSectionBaseForm::*operation)())
{
    // Without a current section, before the first show or after the sections were freed, these
    // commands do nothing.
    if (FCurrentSection)
        (FCurrentSection->*operation)();
}

void TMainForm::BackupDBActionExecute()
{
    TBackupRestore(this).BackupDatabase();
}

void TMainForm::RestoreDBActionExecute()
{
    // After a restore the program ends rather than go on with the screens, lists and login of the
    // data it replaced; the user was told to start it again.
    if (TBackupRestore(this).RestoreDatabase()) {
        // With this set, the close skips the exit question but still runs FormClose.
        FCloseWithoutAsking = true;
        close();
    }
}

void TMainForm::AuditTrailActionExecute()
{
    // Guards the call itself, so the audit list opens only while the action is enabled, that is
    // for an administrator.
    if (!Action(QStringLiteral("AuditTrailAction"))->isEnabled())
        return;
    TAuditListForm form(this);
    RunModal(form);
}

// ---------------------------------------------------------------------------------------------
// Sections

void TMainForm::SwitchTo(TSectionKind kind)
{
    // A kind with no section gives null, which SwitchSection ignores.
    SwitchSection(Section(kind));
}

void TMainForm::SwitchSection(TSectionBaseForm* target)
{
    if (!target)
        return;
    // Switching to the current section again neither reloads it nor moves it; only the button
    // checks are set.
    if (target != FCurrentSection) {
        if (FCurrentSection) {
            FCurrentSection->hide();
            FMainPanel->layout()->removeWidget(FCurrentSection);
            // Unparented, so it leaves the panel but stays alive; FSections still owns it until
            // FreeSections.
            FCurrentSection->setParent(nullptr);
        }
        PlaceSection(target);
    }
    // Exactly one button ends up checked, the target's; missing buttons are skipped.
    for (int i = 0; i < SectionKindCount; ++i) {
        if (FSectionButtons[i])
            FSectionButtons[i]->setChecked(FSections[i] == target);
    }
}

// Puts the section into the client panel, shows it and has it reload its list.
void TMainForm::PlaceSection(TSectionBaseForm* section)
{
    FCurrentSection = section;
    FMainPanel->layout()->addWidget(section);
    section->show();
    // Each placing reloads the section's list, so a switch always shows current data.
    section->RefreshSection();
}

void TMainForm::CreateSections()
{
    // A missing section kind leaves a null slot, which every later lookup checks.
    for (const TSectionCommand& command : SectionCommands)
        FSections[static_cast<int>(command.Kind)] = FSectionFactory(command.Kind);
}

// The desk's day comes first, else the room search center, else the rooms.
TSectionBaseForm* TMainForm::FirstSection() const
{
    // Example: with no Today section but a room search section, the room search center comes
    // first; if none of the three exists, the first section in table order is used.
    for (TSectionKind kind : {TSectionKind::Today, TSectionKind::RoomSearch, TSectionKind::Room}) {
        if (Section(kind))
            return Section(kind);
    }
    for (TSectionBaseForm* section : FSections) {
        if (section)
            return section;
    }
    return nullptr;
}

// In the order of their creation; each may save its column widths while being destroyed.
void TMainForm::FreeSections()
{
    // Taken by reference, so each slot is set to null after its delete.
    for (TSectionBaseForm*& section : FSections) {
        // Clearing FCurrentSection keeps RunOnCurrentSection and SwitchSection away from a deleted
        // section.
        if (section == FCurrentSection)
            FCurrentSection = nullptr;
        delete section;
        section = nullptr;
    }
    // Only the pointers are dropped; the buttons themselves are not deleted here.
    FSectionButtons.fill(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Ribbon

TRibbonButton* TMainForm::AddButton(TRibbonGroup* group, const QString& buttonName, const QString& actionName,
                                    const QString& picture, bool checkable)
{
    return group->AddButton(buttonName, Action(actionName), AppIcon(picture), checkable);
}

void TMainForm::AddSectionButton(TRibbonGroup* group, TSectionKind kind)
{
    // No section means no button, and its slot in FSectionButtons stays null.
    if (!Section(kind))
        return;
    const TSectionCommand& command = CommandOf(kind);
    // Section buttons are checkable, so the current section's button stays pressed.
    FSectionButtons[static_cast<int>(kind)] =
        AddButton(group, QLatin1String(command.ButtonName), QLatin1String(command.ActionName),
                  QLatin1String(command.Picture), true);
}

void TMainForm::BuildRibbon()
{
    BuildHomeTab();
    BuildMaintenanceTab();
    // Opens on the Home tab.
    FRibbon->setCurrentIndex(0);
}

void TMainForm::BuildHomeTab()
{
    // A group whose sections the program does not have is left out.
    TRibbonTab* tab = FRibbon->AddTab(QStringLiteral("HomeTab"));
    if (Section(TSectionKind::Today) || Section(TSectionKind::RoomSearch) ||
        Section(TSectionKind::Reservation)) {
        TRibbonGroup* reservations = tab->AddGroup(QStringLiteral("ReservationBar"));
        AddSectionButton(reservations, TSectionKind::Today);
        AddSectionButton(reservations, TSectionKind::RoomSearch);
        AddSectionButton(reservations, TSectionKind::Reservation);
    }

    TRibbonGroup* hotel = tab->AddGroup(QStringLiteral("HotelBar"));
    AddSectionButton(hotel, TSectionKind::RoomType);
    AddSectionButton(hotel, TSectionKind::Room);
    AddButton(hotel, QStringLiteral("barPayMethod"), QStringLiteral("PayMethodAction"),
              QStringLiteral("PayMethod"), false);

    TRibbonGroup* admin = tab->AddGroup(QStringLiteral("AdminBar"));
    AddSectionButton(admin, TSectionKind::Admin);
    AddButton(admin, QStringLiteral("barChangePassword"), QStringLiteral("ChangePasswordAction"),
              QStringLiteral("ChangePassword"), false);
    AddButton(admin, QStringLiteral("barCommonOption"), QStringLiteral("CommonOptionAction"),
              QStringLiteral("Settings"), false);
    // The separator appears only when a report button follows it.
    if (Section(TSectionKind::LeadTimeReport)) {
        admin->AddSeparator();
        AddSectionButton(admin, TSectionKind::LeadTimeReport);
    }

    TRibbonGroup* help = tab->AddGroup(QStringLiteral("HelpBar"));
    AddButton(help, QStringLiteral("barHelp"), QStringLiteral("HelpAction"), QStringLiteral("Help"), false);
    AddButton(help, QStringLiteral("barAbout"), QStringLiteral("AboutAction"), QStringLiteral("About"),
              false);
}

void TMainForm::BuildMaintenanceTab()
{
    TRibbonTab* tab = FRibbon->AddTab(QStringLiteral("MaintenanceTab"));
    TRibbonGroup* maintenance = tab->AddGroup(QStringLiteral("MaintenanceBar"));
    AddButton(maintenance, QStringLiteral("barBackupDB"), QStringLiteral("BackupDBAction"),
              QStringLiteral("Backup"), false);
    AddButton(maintenance, QStringLiteral("barRestoreDB"), QStringLiteral("RestoreDBAction"),
              QStringLiteral("Restore"), false);
    AddButton(maintenance, QStringLiteral("barAuditTrail"), QStringLiteral("AuditTrailAction"),
              QStringLiteral("AuditTrail"), false);
}

void TMainForm::SetScreenTip(TRibbonButton* button, const QString& tipName, const QString& defaultHeader,
                             const QString& defaultDescription)
{
    if (!button)
        return;
    // An empty default description looks up no caption at all and gives the tip no description.
    const QString description =
        defaultDescription.isEmpty()
            ? QString()
            : ComponentCaption(this, tipName + QStringLiteral("Description"), defaultDescription);
    // The tip's caption keys are tipName and tipName followed by Description, looked up for this
    // window.
    button->SetScreenTip(ComponentCaption(this, tipName, defaultHeader), description);
}

void TMainForm::SetTexts()
{
    // SetTexts runs after the ribbon exists, since it looks up buttons and tab and group widgets
    // by name; a name that is not found is skipped.
    setWindowTitle(ApplicationTitle());
    for (const TSectionCommand& command : SectionCommands) {
        SetComponentCaption(this, Action(QLatin1String(command.ActionName)), QLatin1String(command.Text));
        // Section buttons use the command text as their default tip header; a section without a
        // button gets no tip.
        SetScreenTip(FSectionButtons[static_cast<int>(command.Kind)], QLatin1String(command.TipName),
                     QLatin1String(command.Text));
    }
    SetComponentCaption(this, Action(QStringLiteral("PayMethodAction")), QStringLiteral("Pay Methods"));
    SetComponentCaption(this, Action(QStringLiteral("ChangePasswordAction")),
                        QStringLiteral("Change Password"));
    SetComponentCaption(this, Action(QStringLiteral("CommonOptionAction")), QStringLiteral("Settings"));
    SetComponentCaption(this, Action(QStringLiteral("HelpAction")), QStringLiteral("Online &Help"));
    SetComponentCaption(this, Action(QStringLiteral("AboutAction")), QStringLiteral("Ab&out"));
    SetComponentCaption(this, Action(QStringLiteral("BackupDBAction")), QStringLiteral("Backup Database"));
    SetComponentCaption(this, Action(QStringLiteral("RestoreDBAction")), QStringLiteral("Restore Database"));
    SetComponentCaption(this, Action(QStringLiteral("AuditTrailAction")), QStringLiteral("Audit Trail"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barAuditTrail")), QStringLiteral("stAuditTrail"),
                 QStringLiteral("Audit Trail"),
                 QStringLiteral("Who changed what and when: reservations, rooms, users, settings, backups."));

    SetScreenTip(FRibbon->Button(QStringLiteral("barPayMethod")), QStringLiteral("stPayMethod"),
                 QStringLiteral("Pay Methods"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barChangePassword")), QStringLiteral("stChangePassword"),
                 QStringLiteral("Change Password"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barCommonOption")), QStringLiteral("stCommonOption"),
                 QStringLiteral("Settings"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barAbout")), QStringLiteral("stAbout"),
                 QStringLiteral("About"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barHelp")), QStringLiteral("stHelp"),
                 QStringLiteral("Online Help"));
    SetScreenTip(FRibbon->Button(QStringLiteral("barBackupDB")), QStringLiteral("stBackupDB"),
                 QStringLiteral("Backup Database"),
                 QStringLiteral("You can backup your database to a specified folder or a movable disk."));
    SetScreenTip(FRibbon->Button(QStringLiteral("barRestoreDB")), QStringLiteral("stRestoreDB"),
                 QStringLiteral("Restore Database"),
                 QStringLiteral("You can restore your database backup file."));

    const std::pair<const char*, const char*> components[] = {
        {"HomeTab", "Home"},
        {"MaintenanceTab", "Maintenance"},
        {"ReservationBar", "Reservation Management"},
        {"HotelBar", "Hotel Management"},
        {"AdminBar", "Administration"},
        {"HelpBar", "Help"},
        {"MaintenanceBar", "Maintenance"},
    };
    // Tabs and groups are found among the ribbon's children by object name.
    for (const auto& [name, text] : components) {
        if (QWidget* component = FRibbon->findChild<QWidget*>(QLatin1String(name)))
            SetComponentCaption(this, component, QLatin1String(text));
    }
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs FormShow; any later show event does nothing more.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    ResourceManager = new TResourceManager();
    ApplyDefaultFont(this);
    CreateSections();
    BuildRibbon();
    SetTexts();
    // Every command is enabled first; then the section commands are narrowed to the sections that
    // exist, and restore and audit to administrators.
    for (const auto& entry : FActions)
        entry.second->setEnabled(true);
    // A section the program does not have has no button, and its keys do nothing.
    for (const TSectionCommand& command : SectionCommands)
        Action(QLatin1String(command.ActionName))->setEnabled(Section(command.Kind) != nullptr);
    // A restore replaces every desk's data: an administrator's decision. Backup stays open to all.
    Action(QStringLiteral("RestoreDBAction"))->setEnabled(FrameManager->CurrentUser()->IsAdministrator());
    Action(QStringLiteral("AuditTrailAction"))->setEnabled(FrameManager->CurrentUser()->IsAdministrator());
    if (TSectionBaseForm* first = FirstSection()) {
        PlaceSection(first);
        // PlaceSection makes the section current and loads it; SwitchSection then only sets the
        // button checks, since the target is already current.
        SwitchSection(first);
    }
}

bool TMainForm::FormCloseQuery()
{
    return AskYesNo(this, GetCaptionText(objectName(), QStringLiteral("ExitApplication"),
                                         QStringLiteral("Are you sure you want to exit?")));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A window that was never shown, or is already closed, closes without the question, and a
    // restore's close skips it too; answering No keeps the window open.
    if (FShown && !FClosed && !FCloseWithoutAsking && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // FormClose runs only once, because FClosed stops a second close from freeing everything
    // again.
    if (FShown && !FClosed)
        FormClose();
    QMainWindow::closeEvent(event);
}

// The shutdown order: nothing may use the database once the data manager is gone, and the
// sections still write their column widths to the configuration store.
void TMainForm::FormClose()
{
    // Set first, so the destructor and any later closeEvent do not free anything twice.
    FClosed = true;
    delete FrameManager;
    FrameManager = nullptr;
    delete ResourceManager;
    ResourceManager = nullptr;
    FreeSections();
    delete ConfigManager;
    ConfigManager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keys

// A focused editor keeps Up, Down, Insert and Delete, and a focused grid Up and Down (it moves
// through its rows and cells itself, also where its section has no previous and next of its
// own: the availability chart, the lead-time grid); the window's commands get every other key.
bool TMainForm::KeepsEditingKey(const QKeyEvent* key) const
{
    // Any modifier besides KeypadModifier leaves the key to the window: Ctrl+Up goes to the
    // commands, while a keypad Up on its own does not.
    if (!IsEditingKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    // Focus outside this window, such as in a dialog, is not handled here.
    if (!focus || !isAncestorOf(focus))
        return false;
    const bool upOrDown = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    // A grid keeps only Up and Down; Insert and Delete there still add and delete through the
    // window commands.
    return IsEditor(focus) || (upOrDown && qobject_cast<const QAbstractItemView*>(focus));
}

bool TMainForm::event(QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to the focused widget as an ordinary key
    // press instead of firing the window's shortcut.
    if (event->type() == QEvent::ShortcutOverride && KeepsEditingKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}
