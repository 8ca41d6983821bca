/*
 * Runs the lead time report for a chosen date field and period, lists reservations per lead time
 * in the grid, and draws the same counts as bars beside it, with the average and median above
 * them. The constructor adds the date field list, the export action with its popup menu, the grid
 * columns and the chart panel, then calls InitSection, which creates the binding and draws the
 * first, empty chart. Each search reloads the binding through FrameManager with the selected
 * field's expression and dates, then redraws the chart and summary. The helpers below turn report
 * rows (value 0 the lead time, value 1 the count) into sorted pairs, fill missing days for a day
 * scale and find the median by walking cumulative counts. DrawChart reads FBinding, so the binding
 * must exist before any drawing.
 */
#include "reports/LeadTimeReportSectionFrm.h"

#include "ui/ExportFrm.h"
#include "ui/GridSummaries.h"
#include "store/FrameManagerClasses.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Display format of whole counts in the grid; the footer and group sums use the variant below,
// which adds a unit text.
const QString CountFormat = QStringLiteral(",0");
const QString ReservationsFormat = QStringLiteral(",0 Reservation(s)");
// Minimum width of the chart panel; the chart view itself may shrink to half of it.
const int ChartWidth = 240;
// Category labels turn upright only when there are more than this many, and only off the day
// scale.
const int UprightLabelsFrom = 8;

// The date field items: caption name, default text, and the column the report filters on.
struct TDateField {
    const char* CaptionName;
    const char* Text;
    const char* Expression;
};
// The combo is filled in this order, and DateFieldExpression indexes this array by the combo's
// item index, so both stay in step.
const TDateField DateFields[] = {
    {"BookDate", "Book Date", "Reservation.BookTime"},
    {"CheckInDate", "CheckIn Date", "Reservation.CheckInDate"},
    {"CheckOutDate", "CheckOut Date", "Reservation.CheckOutDate"},
};

// Lead time and count of each report row, in lead-time order.
std::vector<std::pair<int, int>> CountsByLeadTime(const TReportList& report)
{
    // Each row becomes one (lead time, count) pair; duplicate lead times stay separate entries,
    // side by side after sorting.
    std::vector<std::pair<int, int>> counts;
    counts.reserve(report.Count());
    for (int i = 0; i < report.Count(); ++i) {
        const QStringList& values = report.Items(i)->Values();
        counts.emplace_back(StrToIntOrZero(values.value(0)), StrToIntOrZero(values.value(1)));
    }
    // Pairs sort by lead time, then by count.
    std::sort(counts.begin(), counts.end());
    return counts;
}

// The lead time of the reservation at a position (0 for the shortest) of all of them, in order.
int LeadTimeAt(const std::vector<std::pair<int, int>>& counts, int position)
{
    // Skips whole rows until the position falls inside one: with {(2,3),(5,1)}, position 3 passes
    // the first row (3 < 3 fails, position becomes 0) and lands in the second, giving 5.
    for (const auto& [leadTime, count] : counts) {
        if (position < count)
            return leadTime;
        position -= count;
    }
    // A position past the last reservation gives the longest lead time; an empty list gives 0.
    return counts.empty() ? 0 : counts.back().first;
}

// The chart gives every day from the shortest lead time to the longest a place, also days no
// reservation has, so that the bars read as a distribution along a scale of days; only a span too
// long to draw day by day (stray dates) keeps to the lead times that occur.
const int LongestDayScale = 3660;

// A single lead time has span 0 and is a day scale; spans up to 3660 days are drawn day by day.
bool IsDayScale(const std::vector<std::pair<int, int>>& counts)
{
    return !counts.empty() && counts.back().first - counts.front().first <= LongestDayScale;
}

std::vector<std::pair<int, int>> ChartCounts(const std::vector<std::pair<int, int>>& counts)
{
    if (!IsDayScale(counts))
        return counts;
    // Walks every day of the span; because counts is sorted, next only moves forward, merging
    // duplicate lead times. {(1,2),(3,1),(3,4)} becomes (1,2),(2,0),(3,5).
    std::vector<std::pair<int, int>> days;
    auto next = counts.begin();
    for (int leadTime = counts.front().first; leadTime <= counts.back().first; ++leadTime) {
        int count = 0;
        for (; next != counts.end() && next->first == leadTime; ++next)
            count += next->second;
        days.emplace_back(leadTime, count);
    }
    return days;
}

// About ten labelled ticks at most, on round numbers of days.
double DayScaleStep(int span)
{
    // Takes the first step whose integer quotient is at most 10: span 40 gives 40, 20, then 8 at
    // step 5, so 5.
    for (int step : {1, 2, 5, 7, 10, 14, 30, 50, 100, 200, 365, 500})
        if (span / step <= 10)
            return step;
    return 1000;
}

// One decimal place, as in 12.5.
QString Days(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

// Every reservation counts once, so a row counts as many times as its count; rows with zero or
// negative counts add nothing to the total.
TLeadTimeStatistics LeadTimeStatistics(const TReportList& report)
{
    const auto counts = CountsByLeadTime(report);
    TLeadTimeStatistics statistics;
    double total = 0;
    for (const auto& [leadTime, count] : counts) {
        if (count <= 0)
            continue;
        statistics.Reservations += count;
        total += double(leadTime) * count;
    }
    const int n = statistics.Reservations;
    // No reservations leaves every value 0; SummaryText shows its no-reservations text on this.
    if (n == 0)
        return statistics;
    statistics.Average = total / n;
    // Positions are zero-based: n = 5 takes position 2; n = 4 averages positions 1 and 2. With
    // {(2,3),(5,1)}: n = 4, average 11 / 4 = 2.75, median (2 + 2) / 2 = 2.0.
    statistics.Median = n % 2 == 1 ? LeadTimeAt(counts, n / 2)
                                   : (LeadTimeAt(counts, n / 2 - 1) + LeadTimeAt(counts, n / 2)) / 2.0;
    return statistics;
}

TLeadTimeReportSectionForm::TLeadTimeReportSectionForm(QWidget* parent)
    : TDateRangeSectionForm(QStringLiteral("LeadTimeReportSectionForm"),
                            {TDateRangeKind::Past, QStringLiteral("cbbPeriod"), QString()}, parent)
{
    // The period list is the base form's preset combo under a second name.
    cbbPeriod = cbbPreset;
    cbbDateField = new TPickCombo(grpGroups);
    cbbDateField->setObjectName(QStringLiteral("cbbDateField"));
    // The date field list goes first in the filter row and comes before the period in tab order;
    // Enter in it runs the search.
    FilterLayout->insertWidget(0, cbbDateField);
    setTabOrder(cbbDateField, cbbPeriod);
    SearchOnEnter(cbbDateField);

    ExportExcelAction = new QAction(this);
    ExportExcelAction->setObjectName(QStringLiteral("ExportExcelAction"));
    connect(ExportExcelAction, &QAction::triggered, this,
            &TLeadTimeReportSectionForm::ExportExcelActionExecute);
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    // The menu entry is its own action that triggers the export action; its text is copied
    // whenever the export action changes, because SetTexts sets that text only later.
    QAction* item = GridPopupMenu->addAction(ExportExcelAction->text());
    item->setObjectName(QStringLiteral("barExportExcel"));
    connect(item, &QAction::triggered, ExportExcelAction, &QAction::trigger);
    connect(ExportExcelAction, &QAction::changed, item,
            [this, item] { item->setText(ExportExcelAction->text()); });

    // The columns must exist before InitSection, which sets their captions and formats.
    colNo = MainGrid->AddColumn(QStringLiteral("colNo"), QStringLiteral("No."));
    colLeadTime = MainGrid->AddColumn(QStringLiteral("colLeadTime"), QStringLiteral("Lead Time"));
    colCount = MainGrid->AddColumn(QStringLiteral("colCount"), QStringLiteral("Reservation Num"));
    BuildChart();
    InitSection();
}

TLeadTimeReportSectionForm::~TLeadTimeReportSectionForm()
{
    // Releases the binding before the widgets go.
    FormDestroy();
}

void TLeadTimeReportSectionForm::BuildChart()
{
    // The panel is placed in the grid row, right of the grid.
    auto* panel = new QWidget(DataPage);
    panel->setObjectName(QStringLiteral("ChartPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    lblLeadTimeSummary = new QLabel(panel);
    lblLeadTimeSummary->setObjectName(QStringLiteral("lblLeadTimeSummary"));
    lblLeadTimeSummary->setWordWrap(true);
    LeadTimeChart = new QChartView(new QChart, panel);
    LeadTimeChart->setObjectName(QStringLiteral("LeadTimeChart"));
    LeadTimeChart->setRenderHint(QPainter::Antialiasing);
    LeadTimeChart->chart()->legend()->hide();
    LeadTimeChart->setMinimumWidth(ChartWidth / 2);
    layout->addWidget(lblLeadTimeSummary);
    layout->addWidget(LeadTimeChart, 1);
    panel->setMinimumWidth(ChartWidth);
    // The grid keeps the larger share of a narrow window.
    GridRow->setStretch(0, 3);
    GridRow->addWidget(panel, 2);
}

QChart* TLeadTimeReportSectionForm::Chart() const
{
    return LeadTimeChart->chart();
}

// The binding is created only after the grid is set up, and DrawChart needs it; with nothing
// searched yet, the summary stays empty.
void TLeadTimeReportSectionForm::InitSection()
{
    ApplyDefaultFont(this);
    SetTexts();
    SetupGrid();
    FillDateFields();
    SelectPreset(0);
    FBinding = std::make_unique<TBinding>(MainGrid);
    DrawChart();
}

void TLeadTimeReportSectionForm::SetTexts()
{
    SetDateRangeCaptions(QStringLiteral("Lead Time Report"));
    // Each caption is looked up by the column name, falling back to the current caption.
    for (TGridColumn* column : {colNo, colLeadTime, colCount})
        column->SetCaption(ComponentCaption(column->Name(), column->Caption()));
    // The export command's text is the same in every language.
    ExportExcelAction->setText(QStringLiteral("&Export..."));
}

void TLeadTimeReportSectionForm::SetupGrid()
{
    MainGrid->Table()->setObjectName(QStringLiteral("GridTable"));
    MainGrid->SetSelectionMode(TGridSelectionMode::WholeRow);
    MainGrid->SetColumnAutoWidth(true);
    MainGrid->SetCellHints(true);
    MainGrid->SetShowGroupByBox(false);
    MainGrid->SetShowFooter(true);
    MainGrid->SetSortingEnabled(true);
    MainGrid->SetSelectionColor(ColorFromBGR(clGridSelection));
    MainGrid->SetGridLineColor(ColorFromBGR(clGridSelection));
    colLeadTime->SetDisplayFormat(CountFormat);
    colCount->SetDisplayFormat(CountFormat);
    // Footer and group rows sum the reservation counts with the "Reservation(s)" text.
    AddFooterSumSummary(MainGrid, ReservationsFormat, colCount);
    AddGroupSumSummary(MainGrid, ReservationsFormat, colCount);
    MainGrid->SetPopupMenu(GridPopupMenu);
    // A double-click on a row opens the same popup menu at the cursor.
    connect(MainGrid, &TGridView::RowDoubleClicked, this, &TLeadTimeReportSectionForm::GridTableDblClick);
}

// A CheckIn-Date field's caption is not the report's column expression: the three are mapped.
void TLeadTimeReportSectionForm::FillDateFields()
{
    cbbDateField->clear();
    for (const TDateField& field : DateFields)
        cbbDateField->addItem(ComponentCaption(QLatin1String(field.CaptionName), QLatin1String(field.Text)));
    // Book Date is the default field.
    cbbDateField->SetItemIndex(0);
}

QString TLeadTimeReportSectionForm::DateFieldExpression() const
{
    // Clamps a missing selection (-1) to the first field and any index past the end to the last.
    const int index = qBound(0, cbbDateField->ItemIndex(), int(std::size(DateFields)) - 1);
    return QLatin1String(DateFields[index].Expression);
}

void TLeadTimeReportSectionForm::SearchActionExecute()
{
    const QString expression = DateFieldExpression();
    const TDateTime from = edtFrom->DateTime();
    const TDateTime to = edtTo->DateTime();
    // The lambda captures the locals by reference.
    FBinding->Reload(
        [&](TReportList& list) { FrameManager->LoadLeadTimeReport(list, expression, from, to); });
    // Set before DrawChart so the summary of this search is shown.
    FSearched = true;
    DrawChart();
}

QString TLeadTimeReportSectionForm::SummaryText() const
{
    if (!FSearched)
        return QString();
    const TLeadTimeStatistics statistics = LeadTimeStatistics(FBinding->List());
    if (statistics.Reservations == 0)
        return ComponentCaption(QStringLiteral("NoLeadTimes"),
                                QStringLiteral("No reservations in this period"));
    return ComponentCaption(QStringLiteral("LeadTimeSummary"),
                            QStringLiteral("Average lead time: %1 days    Median: %2 days"))
        .arg(Days(statistics.Average), Days(statistics.Median));
}

// The bars in lead-time order, whatever order the grid shows the rows in.
void TLeadTimeReportSectionForm::DrawChart()
{
    lblLeadTimeSummary->setText(SummaryText());
    QChart* chart = Chart();
    // Series and axes from the previous drawing are removed, so each search draws from scratch.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(
        ComponentCaption(QStringLiteral("LeadTimeChart"), QStringLiteral("Reservations per lead time")));

    auto* bars = new QBarSet(ComponentCaption(QStringLiteral("colCount"), QStringLiteral("Reservation Num")));
    // Built from the sorted report rather than the grid, so sorting the grid does not reorder the
    // bars.
    const std::vector<std::pair<int, int>> counts = ChartCounts(CountsByLeadTime(FBinding->List()));
    QStringList leadTimes;
    int highest = 0;
    for (const auto& [leadTime, count] : counts) {
        *bars << count;
        leadTimes << QString::number(leadTime);
        highest = std::max(highest, count);
    }
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("LeadTimeSeries"));
    series->setBarWidth(0.9);
    series->append(bars);
    chart->addSeries(series);
    // The lead time under a narrow bar may not be readable: the bar names it when pointed at.
    connect(series, &QBarSeries::hovered, this, [this, leadTimes, bars](bool over, int index) {
        if (!over || index < 0 || index >= leadTimes.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(),
                           ComponentCaption(QStringLiteral("LeadTimeBarHint"),
                                            QStringLiteral("Lead time %1 days: %2 reservation(s)"))
                               .arg(leadTimes.at(index))
                               .arg(bars->at(index)));
    });
    // An empty report draws no axes: they would only show a range of nothing.
    if (leadTimes.isEmpty())
        return;

    // The category axis is always attached so bars have positions; on a day scale it is hidden and
    // a value axis drawn instead.
    auto* leadTimeAxis = new QBarCategoryAxis;
    leadTimeAxis->append(leadTimes);
    const QString axisTitle =
        ComponentCaption(QStringLiteral("LeadTimeAxis"), QStringLiteral("Lead time (days)"));
    chart->addAxis(leadTimeAxis, Qt::AlignBottom);
    if (IsDayScale(counts)) {
        // A label under every bar does not fit; a scale of days under the bars does.
        leadTimeAxis->setVisible(false);
        auto* dayAxis = new QValueAxis;
        dayAxis->setObjectName(QStringLiteral("LeadTimeScale"));
        // Half a day either side centres each bar on its day: lead times 3 to 10 give a range of
        // 2.5 to 10.5.
        dayAxis->setRange(counts.front().first - 0.5, counts.back().first + 0.5);
        dayAxis->setTickType(QValueAxis::TicksDynamic);
        // Anchoring at 0 puts ticks on multiples of the step.
        dayAxis->setTickAnchor(0);
        dayAxis->setTickInterval(DayScaleStep(counts.back().first - counts.front().first));
        dayAxis->setLabelFormat(QStringLiteral("%d"));
        dayAxis->setGridLineVisible(false);
        dayAxis->setTitleText(axisTitle);
        chart->addAxis(dayAxis, Qt::AlignBottom);
    } else {
        // Many lead times side by side fit only standing upright.
        if (leadTimes.size() > UprightLabelsFrom)
            leadTimeAxis->setLabelsAngle(-90);
        leadTimeAxis->setTitleText(axisTitle);
    }
    auto* countAxis = new QValueAxis;
    // At least 1, so a report whose counts are all zero still has a range.
    countAxis->setRange(0, std::max(1, highest));
    countAxis->setLabelFormat(QStringLiteral("%d"));
    // One tick per count up to 6 ticks, at least 2: highest 3 gives ticks at 0, 1, 2, 3; highest
    // 20 gives 6.
    countAxis->setTickCount(std::min(std::max(2, highest + 1), 6));
    countAxis->setTitleText(ComponentCaption(QStringLiteral("CountAxis"), QStringLiteral("Reservations")));
    chart->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(leadTimeAxis);
    series->attachAxis(countAxis);
}

void TLeadTimeReportSectionForm::ExportExcelActionExecute()
{
    // The export form works on the grid as shown.
    ShowExportForm(this, MainGrid);
}

void TLeadTimeReportSectionForm::GridTableDblClick()
{
    GridPopupMenu->popup(QCursor::pos());
}

void TLeadTimeReportSectionForm::FormDestroy()
{
    FBinding.reset();
}
