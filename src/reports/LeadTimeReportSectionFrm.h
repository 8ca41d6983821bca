#pragma once

#include "store/ReportDSClasses.h"
#include "ui/DateRangeSectionFrm.h"
#include "ui/GridListBinding.h"

#include <QVector>
#include <memory>

class QChart;
class QChartView;
class QMenu;
class TGridColumn;

// How far ahead guests book, as numbers: the average and the median lead time (whole days) over
// every reservation of the report, each row counting as many times as its count.
struct TLeadTimeStatistics {
    int Reservations = 0;
    double Average = 0;
    double Median = 0;
};
TLeadTimeStatistics LeadTimeStatistics(const TReportList& report);

// The lead time report: for the reservations whose chosen date (booking, check-in or check-out)
// lies in the period, the number of reservations per lead time, most frequent first, with the
// total in the footer; beside the grid the same counts as bars in lead-time order, with the
// average and median lead time above them. Showing the section does not run the report: the
// search button, F5 and Enter in the date field list do.
class TLeadTimeReportSectionForm : public TDateRangeSectionForm {
    Q_OBJECT
public:
    explicit TLeadTimeReportSectionForm(QWidget* parent = nullptr);
    ~TLeadTimeReportSectionForm() override;

    void InitSection() override;

    void SearchActionExecute() override;
    void ExportExcelActionExecute();
    void GridTableDblClick();
    void FormDestroy();

    // The expression of the selected date field.
    QString DateFieldExpression() const;

    const TReportList& Report() const { return FBinding->List(); }
    QChart* Chart() const;

    TPickCombo* cbbDateField;
    TPickCombo* cbbPeriod;
    TGridColumn* colNo;
    TGridColumn* colLeadTime;
    TGridColumn* colCount;
    QMenu* GridPopupMenu;
    QAction* ExportExcelAction;
    QLabel* lblLeadTimeSummary;
    QChartView* LeadTimeChart;

private:
    void BuildChart();
    void SetupGrid();
    void SetTexts();
    void FillDateFields();
    void DrawChart();
    QString SummaryText() const;

    using TBinding = TGridListBinding<TReportList, TLeadTimeReportDataSource>;
    // Until the first search the summary says nothing: no period has been looked at yet.
    bool FSearched = false;
    std::unique_ptr<TBinding> FBinding;
};
