#pragma once

#include "ui/DialogBaseFrm.h"

#include <memory>
#include <vector>

class TOptionBaseFrame;
class QListWidgetItem;

namespace Ui {
class OptionForm;
}

// The settings dialog: a list of pages on the left, the chosen page on the right. OK saves every
// page whose settings changed; Cancel, Esc and the close box save nothing.
class TOptionForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget* parent = nullptr);
    ~TOptionForm() override;

    // Builds the pages and shows the one of that component name ("CommonOptionFrame").
    void OpenPage(const QString& pageName);

    TOptionBaseFrame* CurrentPage() const { return FCurrentPage; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void lstFrameListClick(QListWidgetItem* item);
    void btnOKClick();
    void SetTexts();
    void CreatePages();
    void ShowPage(TOptionBaseFrame* page);

    std::unique_ptr<Ui::OptionForm> ui;
    std::vector<TOptionBaseFrame*> FPages; // children of the form, freed with it
    TOptionBaseFrame* FCurrentPage = nullptr;
};
