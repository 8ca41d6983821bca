#pragma once

#include "admin/OptionBaseFrm.h"

#include <QMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The "Documents" settings page: the hotel as its printed papers name it (name, address,
// contact; kept in the database, the same for every desk) and this desk's paper size.
class TDocumentOptionFrame : public TOptionBaseFrame {
    Q_OBJECT
public:
    explicit TDocumentOptionFrame(QWidget* parent = nullptr);

    void LoadSettings() override;
    void FocusFirstControl() override;
    void SaveSettings() override;
    bool SettingsChanged() const override;

private:
    QMap<QString, QString> Entered() const;
    QString EnteredPaper() const;
    static QString StoredPaper();
    static QMap<QString, QString> StoredHotel();

    QLineEdit* FName = nullptr;
    QPlainTextEdit* FAddress = nullptr;
    QLineEdit* FContact = nullptr;
    QComboBox* FPaper = nullptr;
};
