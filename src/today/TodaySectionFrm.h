#pragma once

#include "store/TodayDSClasses.h"
#include "ui/GridListBinding.h"
#include "ui/SectionBaseFrm.h"

#include <array>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextDocument;
class TDateEdit;

// The desk's day: the arrivals, the guests in house, the departures of the chosen day and the
// overdue ones (arrivals never checked in, departures never checked out), each list with its
// count in its title. One key each, on the focused row: I checks in, O checks out (offering the
// editor first when a balance is due, and to shorten an early departure), N marks a no-show,
// Enter opens the reservation editor, Ctrl+Z undoes the last of these actions made here. Left
// and Right (in a list) or the date box change the day; F5 reads the lists again. Each list
// prints (preview or PDF).
class TTodaySectionForm : public TSectionBaseForm {
    Q_OBJECT
public:
    static constexpr int ListTotal = 4;

    explicit TTodaySectionForm(QWidget* parent = nullptr);
    ~TTodaySectionForm() override;

    void InitSection() override;
    void RefreshSection() override;
    void SelectPrior() override;
    void SelectNext() override;

    void CheckInActionExecute();
    void CheckOutActionExecute();
    void NoShowActionExecute();
    void OpenActionExecute();
    void UndoActionExecute();
    void PrintActionExecute();
    void PdfActionExecute();
    void ChangeDay(int days);

    QDate Day() const;
    TTodayList& List(TTodayListKind kind);
    TGridView* Grid(TTodayListKind kind) const;
    // The list whose grid had the keyboard last (arrivals at first).
    TTodayListKind CurrentList() const { return FCurrentList; }
    TTodayEntry* FocusedEntry() const;
    bool CanUndo() const { return FLastAction.has_value(); }
    // The focused list as printed: a title and a table.
    std::unique_ptr<QTextDocument> PrintedList() const;
    // Writes the focused list as a PDF file.
    void WritePdf(const QString& fileName) const;

    TDateEdit* edtDay;
    QPushButton* btnCheckIn;
    QPushButton* btnCheckOut;
    QPushButton* btnNoShow;
    QPushButton* btnOpen;
    QPushButton* btnUndo;
    QPushButton* btnPrint;
    QPushButton* btnPdf;
    QAction* CheckInAction;
    QAction* CheckOutAction;
    QAction* NoShowAction;
    QAction* OpenAction;
    QAction* UndoAction;

private:
    using TBinding = TGridListBinding<TTodayList, TTodayDataSource>;

    void BuildTopBar();
    void BuildLists();
    QAction* NewAction(const QString& name, const QKeySequence& key, void (TTodaySectionForm::*handler)());
    void SetTexts();
    QString ListTitle(TTodayListKind kind) const;
    void UpdateTitles();
    void UpdateActionStates();
    void FocusChanged(QWidget* now);
    bool ListKey(QKeyEvent* key);
    // Runs a desk action on the focused row; a refusal is told, and the lists are read again.
    template <typename TAct> void RunDeskAction(TAct act);
    // Reads the lists again and focuses the reservation with this ID where it is now.
    void ReloadFocusing(const QString& id);
    bool OpenInEditor(const QString& id);

    std::array<QGroupBox*, ListTotal> FGroups{};
    std::array<TGridView*, ListTotal> FGrids{};
    std::array<std::unique_ptr<TBinding>, ListTotal> FLists;
    TTodayListKind FCurrentList = TTodayListKind::Arrivals;
    std::optional<TTodayAction> FLastAction;
};
