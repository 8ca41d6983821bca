/*
 * Connects the reservation editor's Subtotal, Paid and invoice number boxes to one
 * TReservationAccount that the link owns. Bind loads the account from the reservation and its
 * lines, StayOrRoomsChanged reprices it from the editor's current dates, and ShowAmounts writes
 * the account's subtotal and payment sum back into the editor's boxes, with a note beside the
 * button. The "Prices and Payments" form is bound to this same account object, so its changes land
 * in FAccount and are shown again when it closes. Until Bind has run, the repricing and the button
 * do nothing; Save hands everything to FrameManager.
 */
#include "reservations/ReservationAccountLink.h"

#include "reservations/ReservationAccountFrm.h"
#include "store/FormatUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/ResourceManagerClasses.h"
#include "ui/DialogBaseFrm.h"
#include "ui/UiUtils.h"
#include "ui/widgets/CurrencyEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Only the first ten characters are read, so a stored value with a time after its date still gives
// its day; text that does not match "yyyy-MM-dd" gives an invalid QDate.
QDate DateOf(const QString& text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TReservationAccountLink::TReservationAccountLink(TDialogBaseForm& editor, TCurrencyEdit* total,
                                                 TCurrencyEdit* paid, QLineEdit* invoiceNo, QPushButton* ok,
                                                 QWidget* leftNeighbour)
    : QObject(&editor), FEditor(editor), FTotal(total), FPaid(paid), FInvoiceNo(invoiceNo)
{
    // The caption is looked up under "btnAccount", with the text shown as the fallback: "&&" shows
    // a literal ampersand and "&y" makes Y the mnemonic.
    FButton = new QPushButton(
        editor.ComponentCaption(QStringLiteral("btnAccount"), QStringLiteral("Prices && Pa&yments...")),
        &editor);
    FButton->setObjectName(QStringLiteral("btnAccount"));
    // Without this, the button could become the dialog's default while it has focus, and Enter
    // would open the form instead of reaching OK.
    FButton->setAutoDefault(false);
    // Beside what already sits at the bottom left of the editor (its History button).
    const int left = leftNeighbour ? leftNeighbour->geometry().right() + 8 : 8;
    // Same top and height as OK, 150 pixels wide.
    FButton->setGeometry(left, ok->y(), 150, ok->height());
    FNote = new QLabel(&editor);
    FNote->setObjectName(QStringLiteral("lblPricing"));
    // The note fills the gap between the button and OK with 8 pixels on each side: with the
    // button's right edge at 250 and OK at x 600, it starts at 258 and is 334 wide, so it ends at
    // 591.
    FNote->setGeometry(FButton->geometry().right() + 8, ok->y(), ok->x() - FButton->geometry().right() - 16,
                       ok->height());
    FNote->setWordWrap(true);
    // Places the button in the tab order just before OK.
    QWidget::setTabOrder(ok->previousInFocusChain(), FButton);
    connect(FButton, &QPushButton::clicked, this, &TReservationAccountLink::btnAccountClick);
    // Paid is never typed: ShowAmounts always sets it to the sum of the account's payments.
    SetEditReadOnly(FPaid, true);
}

void TReservationAccountLink::Bind(TReservation& reservation, const TReservationRoomGuestList& lines)
{
    // Only pointers are kept, so the reservation and its lines must outlive this link.
    FReservation = &reservation;
    FLines = &lines;
    FAccount.Load(reservation, lines);
    // The first display passes false, so the note never claims a repricing that the user did not
    // cause.
    ShowAmounts(false);
}

void TReservationAccountLink::StayOrRoomsChanged()
{
    if (!FReservation)
        return;
    // The editor's stored check-in and check-out text is used; the amounts and note are refreshed
    // only when Reprice returns true.
    if (FAccount.Reprice(DateOf(FReservation->CheckInDate()), DateOf(FReservation->CheckOutDate()), *FLines))
        ShowAmounts(true);
}

// Paid is always the payments' sum; the subtotal the rooms' prices when any room has one.
void TReservationAccountLink::ShowAmounts(bool repriced)
{
    const bool priced = FAccount.IsPriced();
    // A priced account locks Subtotal to the rooms' prices; otherwise the box is left editable and
    // keeps whatever the user typed.
    SetEditReadOnly(FTotal, priced);
    if (priced)
        FTotal->SetValue(FAccount.Subtotal());
    FPaid->SetValue(FAccount.Payments().Sum());
    if (!priced) {
        // The missing-rates hint is shown only right after a repricing; on Bind or after the form
        // closes the note is cleared.
        FNote->setText(repriced ? FEditor.ComponentCaption(
                                      QStringLiteral("NoRates"),
                                      QStringLiteral("No rates for these rooms: type the subtotal."))
                                : QString());
        return;
    }
    const QString money = FormatFloat(CurrentResources().CurrencyDisplayFormat(), FAccount.Subtotal());
    QString text = repriced
                       ? FEditor.ComponentCaption(QStringLiteral("Repriced"),
                                                  QStringLiteral("Repriced from the rates: subtotal %1."))
                       : FEditor.ComponentCaption(QStringLiteral("Priced"),
                                                  QStringLiteral("Subtotal %1 from the rooms' prices."));
    text = text.arg(money);
    // Rooms without a rate are named after the subtotal, joined with ", ".
    const QStringList unpriced = FAccount.UnpricedRooms(*FLines);
    if (!unpriced.isEmpty())
        text += QLatin1Char(' ') +
                FEditor.ComponentCaption(QStringLiteral("Unpriced"), QStringLiteral("No rate for %1."))
                    .arg(unpriced.join(QStringLiteral(", ")));
    FNote->setText(text);
}

void TReservationAccountLink::btnAccountClick()
{
    if (!FReservation)
        return;
    TReservationAccountForm form(&FEditor);
    // The form receives FAccount by reference, so its edits change this link's account directly.
    form.BindAccount(*FReservation, *FLines, FAccount);
    RunModal(form);
    // Prices or payments may have changed in the form.
    ShowAmounts(false);
    // OK copies the invoice box into the reservation, so an empty box would otherwise drop a
    // number the form gave the reservation; a number already in the box is left as typed.
    if (FInvoiceNo->text().isEmpty() && !FReservation->InvoiceNo().isEmpty())
        FInvoiceNo->setText(FReservation->InvoiceNo());
}

void TReservationAccountLink::Save(TReservation& reservation, TReservationRoomGuestList& lines)
{
    FrameManager->SaveReservationAccount(reservation, lines, FAccount);
}
