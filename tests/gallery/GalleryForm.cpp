/*
 * Builds one main window that shows the program's shared widgets on made-up reservations: a ribbon
 * across the top, then a splitter with an editor panel on the left and the reservation grid on the
 * right. The constructor calls BuildRibbon, BuildEditors and BuildGrid, which create the widgets
 * and store them in the form's fields; the constructor then lays them out. Checkable ribbon
 * buttons are collected in FSectionButtons, so pressing one of them unchecks the others. The grid
 * reads FReservations through FDataSource, both owned by the form. Picture adds the balloon hint,
 * which is a separate window, to the window's image.
 */
#include "GalleryForm.h"

#include "GallerySampleData.h"
#include "store/ResourceManagerClasses.h"
#include "ui/DateRangeControls.h"
#include "ui/GridSummaries.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/BalloonHint.h"
#include "ui/widgets/CurrencyEdit.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/Ribbon.h"
#include "ui/widgets/SpinEdit.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// One grid column: its object name, the caption handed to ComponentCaption together with that
// name, and its starting width in pixels.
struct TGalleryColumn {
    const char* Name;
    const char* Caption;
    int Width;
};

// The reservation list's columns, in the order of the data source's values.
const TGalleryColumn ReservationColumns[] = {
    {"colCode", "Code", 116},
    {"colStatus", "Status", 76},
    {"colCheckInDate", "Check In", 82},
    {"colCheckOutDate", "Check Out", 82},
    {"colDayNum", "Day Num", 60},
    {"colRoomNum", "Room Num", 66},
    {"colAdultNum", "Adult Num", 66},
    {"colChildNum", "Child Num", 64},
    {"colHasCar", "Has Car", 56},
    {"colGuestTitle", "Guest Title", 70},
    {"colCompanyName", "Company Name", 120},
    {"colPhone", "Guest Phone", 110},
    {"colEmail", "Guest Email", 150},
    {"colTotal", "Total", 116},
    {"colBookTime", "Book Time", 82},
};

// These are indexes into ReservationColumns: 1 is colStatus, which BuildGrid groups by, and 13 is
// colTotal, which gets the currency format and the sum summaries. If the table's column order
// changes, these indexes must change with it.
const int StatusColumn = 1;
const int TotalColumn = 13;

} // namespace

TGalleryForm::TGalleryForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("GalleryForm"));
    setWindowTitle(
        ComponentCaption(this, QStringLiteral("GalleryForm"), QStringLiteral("Ostrakon Lite Widgets")));
    // BuildRibbon creates MainMenu, so it has to run before MainMenu is added to the layout below.
    BuildRibbon();

    auto* client = new QSplitter(Qt::Horizontal, this);
    client->setObjectName(QStringLiteral("CaptionSplitter"));
    // The editor panel goes into the splitter first, so it sits on the left. BuildGrid must run
    // before GridTable is added on the next lines.
    client->addWidget(BuildEditors());
    BuildGrid();
    client->addWidget(GridTable);
    // Only the grid, at index 1, takes extra width when the window widens. The editor panel keeps
    // its size.
    client->setStretchFactor(1, 1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MainMenu);
    // Stretch 1 gives all spare height to the splitter. The ribbon keeps its own height above it.
    layout->addWidget(client, 1);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);
    // This is called last, once every child widget has been created.
    ApplyDefaultFont(this);
}

TGalleryForm::~TGalleryForm()
{
    // The grid lets go of the data source before the data source and its list go.
    GridTable->SetDataSource(nullptr);
}

// --- ribbon ------------------------------------------------------------------------------------

void TGalleryForm::BuildRibbon()
{
    MainMenu = new TRibbon(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    // Home holds the section buttons, which are checkable and pressed exclusively through
    // PressSectionButton, next to plain commands. The Maintenance tab holds only plain commands.
    TRibbonTab* home = MainMenu->AddTab(QStringLiteral("HomeTab"));
    SetComponentCaption(this, home, QStringLiteral("Home"));
    TRibbonGroup* reservations = home->AddGroup(QStringLiteral("ReservationBar"));
    SetComponentCaption(this, reservations, QStringLiteral("Reservation Management"));
    AddRibbonButton(reservations, "barRoomSearchCenter", "Room Search Center", "RoomSearch", true);
    // The Reservations button is kept so that it can be pressed as the current section at the end
    // of this method.
    TRibbonButton* reservationButton =
        AddRibbonButton(reservations, "barReservation", "Reservations", "Reservation", true);
    TRibbonGroup* hotel = home->AddGroup(QStringLiteral("HotelBar"));
    SetComponentCaption(this, hotel, QStringLiteral("Hotel Management"));
    AddRibbonButton(hotel, "barRoomType", "Room Types", "RoomType", true);
    AddRibbonButton(hotel, "barRoom", "Rooms/Beds", "Room", true);
    TRibbonGroup* admin = home->AddGroup(QStringLiteral("AdminBar"));
    SetComponentCaption(this, admin, QStringLiteral("Administration"));
    AddRibbonButton(admin, "barStaff", "Users", "Users", true);
    AddRibbonButton(admin, "barChangePassword", "Change Password", "ChangePassword", false);
    AddRibbonButton(admin, "barCommonOption", "Settings", "Settings", false);
    admin->AddSeparator();
    AddRibbonButton(admin, "barLeadTime", "Lead Time Report", "LeadTime", true);
    TRibbonGroup* help = home->AddGroup(QStringLiteral("HelpBar"));
    SetComponentCaption(this, help, QStringLiteral("Help"));
    AddRibbonButton(help, "barHelp", "Online &Help", "Help", false);
    AddRibbonButton(help, "barAbout", "Ab&out", "About", false);

    TRibbonTab* maintenance = MainMenu->AddTab(QStringLiteral("MaintenanceTab"));
    SetComponentCaption(this, maintenance, QStringLiteral("Maintenance"));
    TRibbonGroup* backup = maintenance->AddGroup(QStringLiteral("MaintenanceBar"));
    SetComponentCaption(this, backup, QStringLiteral("Maintenance"));
    // Only the two maintenance buttons pass a screen-tip description. Every other button gets the
    // empty default.
    AddRibbonButton(backup, "barBackupDB", "Backup Database", "Backup", false,
                    "You can backup your database to a specified folder or a movable disk.");
    AddRibbonButton(backup, "barRestoreDB", "Restore Database", "Restore", false,
                    "You can restore your database backup file.");

    // This must come after every button has been added, so that FSectionButtons is complete and
    // all other section buttons end up unchecked.
    PressSectionButton(reservationButton);
}

// Wraps a new action in a ribbon button of the group and registers checkable buttons as section
// buttons. The button's screen-tip header is also the message its command shows in the status bar.
TRibbonButton* TGalleryForm::AddRibbonButton(TRibbonGroup* group, const QString& name, const QString& text,
                                             const QString& picture, bool checkable,
                                             const QString& tipDescription)
{
    // The action is parented to the form, so it lives as long as the window.
    auto* action = new QAction(this);
    SetComponentCaption(this, action, text);
    TRibbonButton* button = group->AddButton(name, action, AppIcon(picture), checkable);
    if (checkable)
        FSectionButtons.append(button);
    // Mnemonic ampersands are removed for the tip and the status message. For example, "Online
    // &Help" becomes "Online Help".
    const QString header = QString(text).remove(QLatin1Char('&'));
    button->SetScreenTip(header, tipDescription);
    // The gallery has no sections to switch to: a section button is pressed as the main window
    // presses it, and every command says in the status bar that it ran.
    connect(action, &QAction::triggered, this, [this, button, header] {
        if (button->isCheckable())
            PressSectionButton(button);
        statusBar()->showMessage(header);
    });
    return button;
}

// The section buttons act as one exclusive group: only the pressed button stays checked. Passing a
// button that is not in the list, or null, unchecks all of them.
void TGalleryForm::PressSectionButton(TRibbonButton* pressed)
{
    for (TRibbonButton* button : FSectionButtons)
        button->setChecked(button == pressed);
}

// --- editors -----------------------------------------------------------------------------------

QWidget* TGalleryForm::BuildEditors()
{
    // The group box is returned to the constructor, which places it in the splitter. The editors
    // are stacked as label and field rows of the form layout.
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("grpEditors"));
    SetComponentCaption(this, panel, QStringLiteral("Editors"));
    auto* form = new QFormLayout(panel);

    cbbBookTime = new TPickCombo(panel);
    cbbBookTime->setObjectName(QStringLiteral("cbbBookTime"));
    edtFrom = new TDateEdit(panel);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    edtTo = new TDateEdit(panel);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    // The filter panels' wiring: a preset sets both dates, a typed date selects "Custom".
    FillPastDateRanges(cbbBookTime);
    ConnectDateRange(TDateRangeKind::Past, cbbBookTime, edtFrom, edtTo);
    ApplyPastDateRange(edtFrom, edtTo, cbbBookTime);
    form->addRow(ComponentCaption(this, QStringLiteral("lblBookTime"), QStringLiteral("&Book Time")),
                 cbbBookTime);
    form->addRow(ComponentCaption(this, QStringLiteral("lblFrom"), QStringLiteral("&From")), edtFrom);
    form->addRow(ComponentCaption(this, QStringLiteral("lblTo"), QStringLiteral("&To")), edtTo);

    edtPrice = new TCurrencyEdit(panel);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    // The price box takes the currency display format from the resource manager and starts at a
    // sample amount, so the gallery shows a formatted value.
    edtPrice->SetDisplayFormat(TResourceManager().CurrencyDisplayFormat());
    edtPrice->SetValue(1234.5);
    form->addRow(ComponentCaption(this, QStringLiteral("lblPrice"), QStringLiteral("&Price")), edtPrice);

    edtNights = new TSpinEdit(panel);
    edtNights->setObjectName(QStringLiteral("edtNights"));
    // The minimum is set before the value. The spin box starts at 3 nights and cannot go below 1.
    edtNights->SetMinValue(1);
    edtNights->SetValue(3);
    form->addRow(ComponentCaption(this, QStringLiteral("lblNights"), QStringLiteral("&Nights")), edtNights);

    cbbRoomType = new TPickCombo(panel);
    cbbRoomType->setObjectName(QStringLiteral("cbbRoomType"));
    cbbRoomType->addItems({QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Twin"),
                           QStringLiteral("Suite")});
    cbbRoomType->SetText(QStringLiteral("Double"));
    form->addRow(ComponentCaption(this, QStringLiteral("lblRoomType"), QStringLiteral("Room &Type")),
                 cbbRoomType);

    auto* hintButton = new QPushButton(panel);
    hintButton->setObjectName(QStringLiteral("btnShowHint"));
    SetComponentCaption(this, hintButton, QStringLiteral("Show &Hint"));
    connect(hintButton, &QPushButton::clicked, this, &TGalleryForm::ShowBalloonHint);
    // The empty label puts the button in the field column, under the editors.
    form->addRow(QString(), hintButton);

    // The balloon is created with edtPrice as its parent. ShowBalloonHint places it against that
    // box.
    FBalloon = new TBalloonHint(edtPrice);
    panel->setMinimumWidth(220);
    return panel;
}

void TGalleryForm::ShowBalloonHint()
{
    // The point is a quarter of the way across the price box, at its bottom edge, in the box's own
    // coordinates. For a box 120 by 24 pixels it is (30, 24); mapToGlobal turns it into the screen
    // point ShowHint needs.
    const QPoint underBox(edtPrice->width() / 4, edtPrice->height());
    FBalloon->ShowHint(
        edtPrice->mapToGlobal(underBox),
        ComponentCaption(this, QStringLiteral("PriceHint"), QStringLiteral("Please enter a price.")));
}

// --- grid --------------------------------------------------------------------------------------

void TGalleryForm::BuildGrid()
{
    GridTable = new TGridView(this);
    GridTable->setObjectName(QStringLiteral("GridTable"));
    // Columns are added in table order, so column index i is ReservationColumns[i]. StatusColumn
    // and TotalColumn rely on this.
    for (const TGalleryColumn& column : ReservationColumns)
        GridTable->AddColumn(column.Name, ComponentCaption(this, column.Name, column.Caption), column.Width);

    const TResourceManager resources;
    TGridColumn* total = GridTable->Column(TotalColumn);
    total->SetDisplayFormat(resources.CurrencyDisplayFormat());
    total->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same count format is used for the group rows and the footer.
    const QString countFormat = QStringLiteral(",0 Reservation(s)");
    AddGroupCountSummary(GridTable, countFormat);
    AddGroupSumSummary(GridTable, resources.TotalDisplayFormat(), total);
    // The footer count sits under column 0, the Code column. The sums sit under Total, like the
    // group sums.
    AddFooterCountSummary(GridTable, countFormat, GridTable->Column(0));
    AddFooterSumSummary(GridTable, resources.TotalDisplayFormat(), total);

    // The even-row colour is passed twice, in the first and third places. All colours are
    // converted from BGR values.
    GridTable->SetLook({ColorFromBGR(clGridEvenRow), ColorFromBGR(clGridOddRow), ColorFromBGR(clGridEvenRow),
                        ColorFromBGR(clGridSelection), ColorFromBGR(clGridLines)});
    GridTable->SetColumnAutoWidth(true);
    GridTable->SetCellHints(true);
    GridTable->SetShowFooter(true);
    GridTable->SetShowGroupByBox(true);

    // Sample dates are anchored on today, so dates move from day to day while all other values
    // stay the same.
    FillSampleReservations(FReservations, QDate::currentDate());
    // The data source refers to FReservations, so the list is filled first. FReservations is
    // declared before FDataSource, so it is destroyed after it.
    FDataSource = std::make_unique<TReservationDataSource>(FReservations);
    GridTable->SetDataSource(FDataSource.get());
    // The grid is grouped by Status and every group is expanded, so all rows show with their group
    // sums. The first row then takes the focus.
    GridTable->GroupByColumn(StatusColumn);
    GridTable->ExpandAllGroups();
    GridTable->FocusFirstRow();
}

// --- picture -----------------------------------------------------------------------------------

QPixmap TGalleryForm::Picture()
{
    // grab captures only the form's own widgets.
    QPixmap picture = grab();
    // The balloon is a window of its own, so the window's picture misses it.
    if (FBalloon->isVisible()) {
        QPainter painter(&picture);
        // The balloon's global position is mapped into the form's coordinates, so its own grab is
        // painted where it shows on screen.
        painter.drawPixmap(mapFromGlobal(FBalloon->pos()), FBalloon->grab());
    }
    return picture;
}
