#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;

// The card number and security code boxes of the reservation editor. A stored card number shows
// masked, only its last four digits, and the security code as asterisks, both read-only, until
// the user presses the show button; then both show as stored and can be changed. A value the
// user never revealed is given back exactly as it was bound. A value that could not be opened
// (the card data key file is missing) shows as unavailable, cannot be revealed and is kept as
// stored. Empty boxes (a new reservation) are open for typing at once.
class TCardFields {
public:
    // The boxes and the button belong to the editor; captionSection names the editor's captions.
    // The boxes start empty and open, as for a new reservation.
    TCardFields(QLineEdit* cardNo, QLineEdit* securityCode, QAbstractButton* showButton,
                const QString& captionSection);

    void Bind(const QString& cardNo, const QString& securityCode);
    // Reveals the stored values in the boxes (the show button's handler).
    void Reveal();

    QString CardNo() const;
    QString SecurityCode() const;

    // "**** 1234": the last four digits of the number; "****" when it has four digits or fewer.
    static QString MaskedCardNumber(const QString& cardNo);

private:
    bool Unavailable() const;
    void ShowHidden();

    QLineEdit* FCardNo;
    QLineEdit* FSecurityCode;
    QAbstractButton* FShowButton;
    QString FCaptionSection;
    QString FStoredCardNo;
    QString FStoredSecurityCode;
    bool FRevealed = true;
};
