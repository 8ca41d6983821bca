#pragma once

#include "export/ReservationDocuments.h"
#include "ui/DialogBaseFrm.h"

#include <memory>

class QComboBox;
class TCurrencyEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TLookupList;
class TReservation;
class TReservationAccount;
class TReservationRoomGuestList;

// The prices of a reservation's rooms and its payments, opened from the reservation editor
// ("Prices and Payments"): a room's night price typed over its rates (marked as typed) or
// priced from the rates again; payments added, refunds (a negative payment with its reason)
// and, for administrators, a payment removed; and the printed papers. Everything changes the
// editor's account only; the editor's OK stores it with the reservation.
class TReservationAccountForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TReservationAccountForm(QWidget* parent = nullptr);
    ~TReservationAccountForm() override;

    // The reservation (its amounts as in the editor), its lines and the editor's account.
    void BindAccount(TReservation& reservation, const TReservationRoomGuestList& lines,
                     TReservationAccount& account);

    void btnSetPriceClick();
    void btnUseRatesClick();
    void btnPaymentAddClick();
    void btnRefundClick();
    void btnPaymentDeleteClick();
    // Print preview of a paper; tests and users may write it to a PDF file instead.
    void PrintDocument(TDocumentKind kind);
    bool PrintDocumentToPdf(TDocumentKind kind, const QString& path);

    QTabWidget* Pages() const { return FPages; }

private:
    void BuildPricesPage();
    void BuildPaymentsPage();
    void ShowPrices();
    void ShowPayments();
    void AddPayment(double amount);
    int SelectedLine() const;
    QString Money(double value) const;
    // The paper's text, or empty when it cannot be made (the user was told why).
    QString DocumentHtml(TDocumentKind kind, QString& title);

    TReservation* FReservation = nullptr;
    const TReservationRoomGuestList* FLines = nullptr;
    TReservationAccount* FAccount = nullptr;
    std::unique_ptr<TLookupList> FPayMethods;
    QString FCurrency;
    QTabWidget* FPages = nullptr;
    QTableWidget* FPriceGrid = nullptr;
    TCurrencyEdit* FNightPrice = nullptr;
    QPushButton* FUseRates = nullptr;
    QTableWidget* FPaymentGrid = nullptr;
    QComboBox* FPayMethod = nullptr;
    TCurrencyEdit* FAmount = nullptr;
    QLineEdit* FNote = nullptr;
    QPushButton* FDelete = nullptr;
    QLabel* FPaidBalance = nullptr;
};
