/*
 * A dialog over a reservation's room prices, its payments and printable papers. BindAccount must
 * run before anything else: it keeps pointers to the reservation, its room lines and the account
 * (the dialog does not own them), loads the pay methods and builds both pages from them. Price
 * buttons change the account through Override and UseRates, payment buttons add to or delete from
 * the account's payment list, and each page is redrawn after every change. The paper buttons build
 * a document from the same reservation, rooms and payments and preview it; an invoice is first
 * issued through FrameManager.
 */
#include "reservations/ReservationAccountFrm.h"

#include "core/DateUtils.h"
#include "store/FormatUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/LookupDSClasses.h"
#include "store/Money.h"
#include "store/ReservationAccount.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/ResourceManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/DocumentPrinter.h"
#include "ui/LookupListEditor.h"
#include "ui/UiUtils.h"
#include "ui/widgets/CurrencyEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Lookup kind passed to LoadLookups for the pay method list.
const int PayMethodKind = 4;

// Read-only grid selecting one whole row, columns stretched to the width.
QTableWidget* NewGrid(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, headers.size(), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto default, Enter in an entry box does not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TReservationAccountForm::TReservationAccountForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationAccountForm"), parent),
      FPayMethods(std::make_unique<TLookupList>())
{
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pgcAccount"));
    layout->addWidget(FPages);
    auto* papers = new QHBoxLayout;
    const struct {
        const char* Name;
        const char* Text;
        TDocumentKind Kind;
    } buttons[] = {{"btnConfirmation", "C&onfirmation...", TDocumentKind::Confirmation},
                   {"btnInvoice", "&Invoice...", TDocumentKind::Invoice},
                   {"btnRegistrationCard", "Re&gistration Card...", TDocumentKind::RegistrationCard}};
    for (const auto& b : buttons) {
        QPushButton* button = NewButton(this, b.Name, ComponentCaption(b.Name, b.Text));
        // The kind is copied so each button's lambda prints its own paper.
        const TDocumentKind kind = b.Kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { PrintDocument(kind); });
        papers->addWidget(button);
    }
    papers->addStretch();
    QPushButton* close = NewButton(this, "btnClose", ComponentCaption("btnClose", "&Close"));
    // Closing ends the dialog with mrOk.
    connect(close, &QPushButton::clicked, this, [this] { done(mrOk); });
    papers->addWidget(close);
    layout->addLayout(papers);
    resize(640, 420);
}

TReservationAccountForm::~TReservationAccountForm() = default;

QString TReservationAccountForm::Money(double value) const
{
    // FCurrency is set in BindAccount, so amounts are formatted only after binding.
    return FormatFloat(FCurrency, value);
}

void TReservationAccountForm::BindAccount(TReservation& reservation, const TReservationRoomGuestList& lines,
                                          TReservationAccount& account)
{
    // The pages are built here rather than in the constructor because they read the bound
    // reservation, lines and account; the pay methods are loaded before the payments page fills
    // its combo.
    ApplyDefaultFont(this);
    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Prices and Payments"));
    FReservation = &reservation;
    FLines = &lines;
    FAccount = &account;
    FCurrency = CurrentResources().CurrencyDisplayFormat();
    FrameManager->LoadLookups(*FPayMethods, PayMethodKind);
    BuildPricesPage();
    BuildPaymentsPage();
    ShowPrices();
    ShowPayments();
}

// --- prices ----------------------------------------------------------------------------------

void TReservationAccountForm::BuildPricesPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("PricesPage"));
    auto* layout = new QVBoxLayout(page);
    FPriceGrid =
        NewGrid(page, "gridPrices",
                {ComponentCaption("colRoom", "Room"), ComponentCaption("colRoomType", "Room Type"),
                 ComponentCaption("colNights", "Nights x Price"), ComponentCaption("colAmount", "Amount"),
                 ComponentCaption("colPriceFrom", "Price From")});
    layout->addWidget(FPriceGrid);
    auto* entry = new QHBoxLayout;
    auto* label = new QLabel(ComponentCaption("lblNightPrice", "&Night price"), page);
    FNightPrice = TCurrencyEdit::InHotelCurrency(page, QStringLiteral("edtNightPrice"));
    label->setBuddy(FNightPrice);
    QPushButton* set = NewButton(page, "btnSetPrice", ComponentCaption("btnSetPrice", "&Type Price"));
    FUseRates = NewButton(page, "btnUseRates", ComponentCaption("btnUseRates", "Use &Rates"));
    entry->addWidget(label);
    entry->addWidget(FNightPrice);
    entry->addWidget(set);
    entry->addWidget(FUseRates);
    entry->addStretch();
    layout->addLayout(entry);
    auto* note =
        new QLabel(ComponentCaption("lblPriceNote", "A typed price stays when the stay changes; the other "
                                                    "rooms are priced again from their rates. Amounts are "
                                                    "kept to four decimal places, each room rounded once."),
                   page);
    note->setWordWrap(true);
    layout->addWidget(note);
    FPages->addTab(page, ComponentCaption("PricesPage", "&Prices"));
    connect(set, &QPushButton::clicked, this, &TReservationAccountForm::btnSetPriceClick);
    connect(FUseRates, &QPushButton::clicked, this, &TReservationAccountForm::btnUseRatesClick);
    connect(FPriceGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // A row outside the lines, such as -1 for no selection, gives no price.
        const TLinePrice* price =
            row >= 0 && row < FLines->Count() ? FAccount->PriceOf(FLines->Items(row)->RoomID()) : nullptr;
        // The night price box takes the room's price only when it has a single uniform price;
        // otherwise it keeps what it shows.
        if (price && price->UniformPrice())
            FNightPrice->SetValue(*price->UniformPrice());
        // Use Rates works only for a room type that has rates.
        FUseRates->setEnabled(row >= 0 && row < FLines->Count() &&
                              FAccount->HasRates(FLines->Items(row)->RoomTypeID()));
    });
}

void TReservationAccountForm::ShowPrices()
{
    // The selected row survives the refill, clamped to the new row count; no selection (-1)
    // becomes row 0.
    const int keep = std::max(0, FPriceGrid->currentRow());
    FPriceGrid->setRowCount(FLines->Count());
    for (int row = 0; row < FLines->Count(); ++row) {
        const TReservationRoomGuest& line = *FLines->Items(row);
        SetCell(FPriceGrid, row, 0, line.Room());
        SetCell(FPriceGrid, row, 1, line.RoomType());
        const TLinePrice* price = FAccount->PriceOf(line.RoomID());
        QStringList runs;
        if (price) {
            for (const TPriceRun& run : price->Runs)
                runs << QStringLiteral("%1 x %2").arg(run.Nights).arg(Money(run.Price));
        }
        SetCell(FPriceGrid, row, 2, runs.join(QStringLiteral(" + ")));
        SetCell(FPriceGrid, row, 3, price ? Money(price->Amount) : QString(), true);
        // The source column: a room without a price has its subtotal typed; otherwise the price
        // was typed or comes from rates.
        SetCell(FPriceGrid, row, 4,
                !price              ? ComponentCaption("NoRate", "no rate: subtotal typed")
                : price->Overridden ? ComponentCaption("PriceTyped", "typed")
                                    : ComponentCaption("PriceRates", "rates"));
    }
    if (FLines->Count() > 0)
        FPriceGrid->setCurrentCell(std::min(keep, FLines->Count() - 1), 0);
}

int TReservationAccountForm::SelectedLine() const
{
    const int row = FPriceGrid->currentRow();
    return row >= 0 && row < FLines->Count() ? row : -1;
}

void TReservationAccountForm::btnSetPriceClick()
{
    const int row = SelectedLine();
    if (row < 0)
        return;
    // A negative price is refused and the box focused; zero is accepted.
    if (FNightPrice->Value() < 0) {
        FNightPrice->setFocus();
        return;
    }
    // The typed price replaces the room's rates; ShowPrices then shows the new amount.
    FAccount->Override(FLines->Items(row)->RoomID(), FNightPrice->Value());
    ShowPrices();
}

void TReservationAccountForm::btnUseRatesClick()
{
    const int row = SelectedLine();
    if (row < 0)
        return;
    FAccount->UseRates(FLines->Items(row)->RoomID(), FLines->Items(row)->RoomTypeID());
    ShowPrices();
}

// --- payments --------------------------------------------------------------------------------

void TReservationAccountForm::BuildPaymentsPage()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("PaymentsPage"));
    auto* layout = new QVBoxLayout(page);
    FPaymentGrid =
        NewGrid(page, "gridPayments",
                {ComponentCaption("colPayTime", "Date"), ComponentCaption("colPayMethod", "Pay Method"),
                 ComponentCaption("colPayAmount", "Amount"), ComponentCaption("colPayNote", "Note"),
                 ComponentCaption("colPayUser", "User")});
    layout->addWidget(FPaymentGrid);
    auto* entry = new QHBoxLayout;
    FPayMethod = new QComboBox(page);
    FPayMethod->setObjectName(QStringLiteral("cbbPayMethod"));
    FillLookupCombo(FPayMethod, *FPayMethods, 1);
    // The reservation's pay method is preselected; a name not in the list selects the first.
    const int current = FPayMethod->findText(FReservation->PayMethod());
    FPayMethod->setCurrentIndex(std::max(0, current));
    FAmount = TCurrencyEdit::InHotelCurrency(page, QStringLiteral("edtAmount"));
    // Suggests the remaining balance, never below zero: total 500 with 200 paid suggests 300.
    FAmount->SetValue(std::max(0.0, FReservation->FinalTotal() - FAccount->Payments().Sum()));
    FNote = new QLineEdit(page);
    FNote->setObjectName(QStringLiteral("edtNote"));
    auto* lblAmount = new QLabel(ComponentCaption("lblAmount", "&Amount"), page);
    lblAmount->setBuddy(FAmount);
    auto* lblNote = new QLabel(ComponentCaption("lblNote", "N&ote / reason"), page);
    lblNote->setBuddy(FNote);
    entry->addWidget(FPayMethod);
    entry->addWidget(lblAmount);
    entry->addWidget(FAmount);
    entry->addWidget(lblNote);
    entry->addWidget(FNote, 1);
    layout->addLayout(entry);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = NewButton(page, "btnPaymentAdd", ComponentCaption("btnPaymentAdd", "Add Pa&yment"));
    QPushButton* refund = NewButton(page, "btnRefund", ComponentCaption("btnRefund", "R&efund"));
    FDelete = NewButton(page, "btnPaymentDelete", ComponentCaption("btnPaymentDelete", "&Delete"));
    // Only an administrator may delete; the handler checks again.
    FDelete->setEnabled(FrameManager->CurrentUser()->IsAdministrator());
    FPaidBalance = new QLabel(page);
    FPaidBalance->setObjectName(QStringLiteral("lblPaidBalance"));
    buttons->addWidget(add);
    buttons->addWidget(refund);
    buttons->addWidget(FDelete);
    buttons->addStretch();
    buttons->addWidget(FPaidBalance);
    layout->addLayout(buttons);
    FPages->addTab(page, ComponentCaption("PaymentsPage", "Pa&yments"));
    connect(add, &QPushButton::clicked, this, &TReservationAccountForm::btnPaymentAddClick);
    connect(refund, &QPushButton::clicked, this, &TReservationAccountForm::btnRefundClick);
    connect(FDelete, &QPushButton::clicked, this, &TReservationAccountForm::btnPaymentDeleteClick);
}

void TReservationAccountForm::ShowPayments()
{
    const TPaymentList& payments = FAccount->Payments();
    FPaymentGrid->setRowCount(payments.Count());
    for (int row = 0; row < payments.Count(); ++row) {
        const TPayment& p = *payments.Items(row);
        // The stored time is cut to its first 16 characters.
        SetCell(FPaymentGrid, row, 0, p.PayTime().left(16));
        SetCell(FPaymentGrid, row, 1, p.PayMethod());
        SetCell(FPaymentGrid, row, 2, Money(p.Amount()), true);
        SetCell(FPaymentGrid, row, 3, p.Note());
        SetCell(FPaymentGrid, row, 4, p.UserName());
    }
    const double paid = payments.Sum();
    FPaidBalance->setText(ComponentCaption("PaidBalance", "Paid %1, balance %2")
                              .arg(Money(paid), Money(RoundMoney(FReservation->FinalTotal() - paid))));
}

void TReservationAccountForm::AddPayment(double amount)
{
    // The pay method ID is looked up by the shown name; the account's list takes the payment once
    // released.
    auto payment = std::make_unique<TPayment>();
    payment->SetPayTime(NowStamp());
    payment->SetPayMethod(FPayMethod->currentText());
    payment->SetPayMethodID(FPayMethods->IDByName(FPayMethod->currentText()));
    payment->SetAmount(RoundMoney(amount));
    payment->SetNote(FNote->text().trimmed());
    payment->SetUserName(FrameManager->CurrentUser()->Name());
    FAccount->Payments().Add(payment.release());
    FNote->clear();
    ShowPayments();
    // The suggestion follows the new balance: after paying the 300 above it becomes 0, and a
    // refund raises it.
    FAmount->SetValue(std::max(0.0, FReservation->FinalTotal() - FAccount->Payments().Sum()));
}

void TReservationAccountForm::btnPaymentAddClick()
{
    // Zero and negative amounts are refused; a refund is entered as a positive amount and negated
    // below.
    if (FAmount->Value() <= 0) {
        ShowInfo(this, ComponentCaption("AmountMissing", "Type the amount paid."));
        FAmount->setFocus();
        return;
    }
    AddPayment(FAmount->Value());
}

// A refund is a negative payment; it needs its reason.
void TReservationAccountForm::btnRefundClick()
{
    if (FAmount->Value() <= 0) {
        ShowInfo(this, ComponentCaption("AmountMissing", "Type the amount paid."));
        FAmount->setFocus();
        return;
    }
    // A refund is refused without a note giving its reason.
    if (FNote->text().trimmed().isEmpty()) {
        ShowInfo(this, ComponentCaption("RefundReason", "Type the reason for the refund in the note."));
        FNote->setFocus();
        return;
    }
    AddPayment(-FAmount->Value());
}

void TReservationAccountForm::btnPaymentDeleteClick()
{
    const int row = FPaymentGrid->currentRow();
    // Rechecks the administrator right and that a payment row is selected.
    if (!FrameManager->CurrentUser()->IsAdministrator() || row < 0 || row >= FAccount->Payments().Count())
        return;
    if (!AskYesNo(this, ComponentCaption("PaymentDelete", "Are you sure you want to delete this payment?")))
        return;
    FAccount->Payments().Delete(row);
    ShowPayments();
}

// --- papers ----------------------------------------------------------------------------------

QString TReservationAccountForm::DocumentHtml(TDocumentKind kind, QString& title)
{
    // Gathers the reservation, payments, hotel settings and every room line, with its price when
    // it has one, into the document.
    TReservationDocument document;
    document.Kind = kind;
    document.Reservation = FReservation;
    document.Payments = &FAccount->Payments();
    document.CurrencyFormat = FCurrency;
    document.IssueDate = QDate::currentDate();
    const QMap<QString, QString> hotel = FrameManager->LoadHotelSettings();
    document.Hotel = {hotel.value(QStringLiteral("HotelName")), hotel.value(QStringLiteral("HotelAddress")),
                      hotel.value(QStringLiteral("HotelContact"))};
    for (int i = 0; i < FLines->Count(); ++i) {
        const TReservationRoomGuest& line = *FLines->Items(i);
        TDocumentRoom room;
        room.Room = line.Room();
        room.RoomType = line.RoomType();
        room.GuestName = line.GuestName();
        room.Phone = line.Phone();
        if (const TLinePrice* price = FAccount->PriceOf(line.RoomID())) {
            room.Priced = true;
            room.Price = *price;
        }
        document.Rooms.push_back(room);
    }
    if (kind == TDocumentKind::Invoice) {
        // An unsaved reservation has no ID; an empty result tells the callers to print nothing.
        if (FReservation->ID().isEmpty()) {
            ShowInfo(this,
                     ComponentCaption("SaveBeforeInvoice",
                                      "Save the reservation first: an invoice is issued for a stored one."));
            return QString();
        }
        // Every invoice printed asks FrameManager to issue it, which gives its number, copy and
        // issue time.
        const TInvoiceIssue issue = FrameManager->IssueInvoice(FReservation->ID());
        document.InvoiceNo = issue.InvoiceNo;
        document.Copy = issue.Copy;
        // The issue date is read from the first ten characters as yyyy-MM-dd.
        document.IssueDate = QDate::fromString(issue.IssueTime.left(10), QStringLiteral("yyyy-MM-dd"));
        // The reservation takes the invoice number only if it has none yet.
        if (FReservation->InvoiceNo().isEmpty())
            FReservation->SetInvoiceNo(issue.InvoiceNo);
    }
    const QString section = DocumentSectionName(kind);
    // Captions are looked up in the section of this kind of document.
    const TCaptionLookup caption = [section](const QString& name, const QString& text) {
        return GetCaptionText(section, name, text);
    };
    const QString defaultTitle = kind == TDocumentKind::Invoice ? QStringLiteral("Invoice")
                                 : kind == TDocumentKind::RegistrationCard
                                     ? QStringLiteral("Registration Card")
                                     : QStringLiteral("Booking Confirmation");
    // The title is the document's caption and the reservation code, as in "Invoice" followed by
    // the code.
    title = caption(QStringLiteral("Title"), defaultTitle) + QLatin1Char(' ') + FReservation->Code();
    return ReservationDocumentHtml(document, caption);
}

void TReservationAccountForm::PrintDocument(TDocumentKind kind)
{
    QString title;
    const QString html = DocumentHtml(kind, title);
    if (!html.isEmpty())
        TDocumentPrinter(html, title, TDocumentPrinter::ConfiguredPaper()).Preview(this);
}

bool TReservationAccountForm::PrintDocumentToPdf(TDocumentKind kind, const QString& path)
{
    QString title;
    const QString html = DocumentHtml(kind, title);
    // False when no document was built or the PDF could not be written.
    return !html.isEmpty() &&
           TDocumentPrinter(html, title, TDocumentPrinter::ConfiguredPaper()).PrintToPdf(path);
}
