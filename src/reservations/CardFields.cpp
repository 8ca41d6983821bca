/*
 * Shows a reservation's card number and security code masked until revealed, keeping the bound
 * values apart from what the boxes show. Bind stores the values and either opens the boxes (both
 * empty) or masks them read-only; Reveal opens them unless a value is sealed. CardNo and
 * SecurityCode read the boxes only once revealed and otherwise return the stored values.
 */
#include "reservations/CardFields.h"

#include "store/CardDataCipher.h"
#include "ui/UiUtils.h"

#include <QAbstractButton>
#include <QLineEdit>

TCardFields::TCardFields(QLineEdit* cardNo, QLineEdit* securityCode, QAbstractButton* showButton,
                         const QString& captionSection)
    : FCardNo(cardNo), FSecurityCode(securityCode), FShowButton(showButton), FCaptionSection(captionSection)
{
    Bind(QString(), QString());
}

// Non-digits are dropped first: "1234-5678-9012-3456" gives "**** 3456"; "1234" gives "****".
QString TCardFields::MaskedCardNumber(const QString& cardNo)
{
    QString digits;
    for (QChar c : cardNo) {
        if (c.isDigit())
            digits += c;
    }
    const QString hidden = QStringLiteral("****");
    return digits.size() > 4 ? hidden + QLatin1Char(' ') + digits.right(4) : hidden;
}

bool TCardFields::Unavailable() const
{
    // One sealed value blocks revealing both.
    return TCardDataCipher::IsSealed(FStoredCardNo) || TCardDataCipher::IsSealed(FStoredSecurityCode);
}

void TCardFields::Bind(const QString& cardNo, const QString& securityCode)
{
    FStoredCardNo = cardNo;
    FStoredSecurityCode = securityCode;
    // Only when both values are empty do the boxes open at once; the show button stays off.
    FRevealed = cardNo.isEmpty() && securityCode.isEmpty();
    if (FRevealed) {
        Reveal();
        FShowButton->setEnabled(false);
    } else {
        ShowHidden();
    }
}

void TCardFields::ShowHidden()
{
    if (Unavailable()) {
        const QString unavailable = GetCaptionText(FCaptionSection, QStringLiteral("CardUnavailable"),
                                                   QStringLiteral("(unavailable)"));
        // Only a sealed value shows the unavailable text; the other is still masked.
        FCardNo->setText(TCardDataCipher::IsSealed(FStoredCardNo) ? unavailable
                                                                  : MaskedCardNumber(FStoredCardNo));
        FSecurityCode->setText(TCardDataCipher::IsSealed(FStoredSecurityCode) ? unavailable
                                                                              : QStringLiteral("***"));
    } else {
        FCardNo->setText(MaskedCardNumber(FStoredCardNo));
        FSecurityCode->setText(FStoredSecurityCode.isEmpty() ? QString() : QStringLiteral("***"));
    }
    SetEditReadOnly(FCardNo, true);
    SetEditReadOnly(FSecurityCode, true);
    FShowButton->setEnabled(!Unavailable());
}

void TCardFields::Reveal()
{
    if (Unavailable())
        return;
    FRevealed = true;
    FCardNo->setText(FStoredCardNo);
    FSecurityCode->setText(FStoredSecurityCode);
    SetEditReadOnly(FCardNo, false);
    SetEditReadOnly(FSecurityCode, false);
    FShowButton->setEnabled(false);
}

QString TCardFields::CardNo() const
{
    // Unrevealed, the stored value is returned, so the mask text in the box is never read back.
    return FRevealed ? FCardNo->text() : FStoredCardNo;
}

QString TCardFields::SecurityCode() const
{
    return FRevealed ? FSecurityCode->text() : FStoredSecurityCode;
}
