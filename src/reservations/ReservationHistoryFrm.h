#pragma once

#include "ui/DialogBaseFrm.h"

#include <functional>
#include <memory>

class QPushButton;
class QRect;
class TAuditGrid;
class TGridView;
class TReservation;

// A reservation's history: every entry of the audit trail about it, oldest first (created, each
// field changed with its old and new value, rooms added and removed, check-in and -out, undo).
class TReservationHistoryForm : public TDialogBaseForm {
    Q_OBJECT
public:
    TReservationHistoryForm(const QString& reservationID, const QString& code, QWidget* parent = nullptr);
    ~TReservationHistoryForm() override;

    TAuditGrid& Entries() { return *FEntries; }
    TGridView* grdHistory;
    QPushButton* btnClose;

private:
    std::unique_ptr<TAuditGrid> FEntries;
};

// Puts a "History..." button (btnHistory) on the reservation editor at the given place; it shows
// the history of the reservation the editor holds, once that one is stored.
QPushButton* AddReservationHistoryButton(QDialog* editor, const QRect& geometry,
                                         std::function<const TReservation*()> reservation);
