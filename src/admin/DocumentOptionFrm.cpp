#include "admin/DocumentOptionFrm.h"

#include "core/ConfigManagerClasses.h"
#include "store/FrameManagerClasses.h"
#include "ui/UiUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Serves as both the caption section and the page's object name, which TOptionForm::OpenPage
// matches.
const char* const Section = "DocumentOptionFrame";

QString Caption(const char* name, const char* text)
{
    return GetCaptionText(QString::fromLatin1(Section), QString::fromLatin1(name), QString::fromLatin1(text));
}

} // namespace

TDocumentOptionFrame::TDocumentOptionFrame(QWidget* parent) : TOptionBaseFrame(parent)
{
    setObjectName(QString::fromLatin1(Section));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Caption("grpHotel", "Hotel on printed papers"), this);
    auto* form = new QFormLayout(group);
    FName = new QLineEdit(group);
    FName->setObjectName(QStringLiteral("edtHotelName"));
    FAddress = new QPlainTextEdit(group);
    FAddress->setObjectName(QStringLiteral("memHotelAddress"));
    // Tab moves to the next control instead of typing a tab into the address.
    FAddress->setTabChangesFocus(true);
    FAddress->setFixedHeight(70);
    FContact = new QLineEdit(group);
    FContact->setObjectName(QStringLiteral("edtHotelContact"));
    FPaper = new QComboBox(group);
    FPaper->setObjectName(QStringLiteral("cbbPaper"));
    // Only these two sizes can be chosen, and they are stored as their text.
    FPaper->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    form->addRow(Caption("lblHotelName", "Hotel &name"), FName);
    form->addRow(Caption("lblHotelAddress", "&Address"), FAddress);
    form->addRow(Caption("lblHotelContact", "&Contact"), FContact);
    form->addRow(Caption("lblPaper", "&Paper (this desk)"), FPaper);
    layout->addWidget(group);
    layout->addStretch();
    LoadSettings();
}

QString TDocumentOptionFrame::StoredPaper()
{
    // Without a config manager, or with nothing stored, the size follows the locale. Only the US
    // imperial system gives "Letter"; every other system gives "A4".
    const QString paper = ConfigManager ? ConfigManager->ReadString(QStringLiteral("Documents"),
                                                                    QStringLiteral("Paper"), QString())
                                        : QString();
    if (!paper.isEmpty())
        return paper;
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("Letter")
                                                                      : QStringLiteral("A4");
}

// Without a database (a settings dialog tried on its own) the hotel has no details.
QMap<QString, QString> TDocumentOptionFrame::StoredHotel()
{
    return FrameManager ? FrameManager->LoadHotelSettings() : QMap<QString, QString>();
}

void TDocumentOptionFrame::LoadSettings()
{
    SetPageTitle(Caption("PageTitle", "Documents"));
    const QMap<QString, QString> hotel = StoredHotel();
    FName->setText(hotel.value(QStringLiteral("HotelName")));
    FAddress->setPlainText(hotel.value(QStringLiteral("HotelAddress")));
    FContact->setText(hotel.value(QStringLiteral("HotelContact")));
    // MatchFixedString ignores case, so "letter" finds "Letter". A value not in the list gives -1,
    // which max turns into row 0, "A4".
    FPaper->setCurrentIndex(std::max(0, FPaper->findText(StoredPaper(), Qt::MatchFixedString)));
}

void TDocumentOptionFrame::FocusFirstControl()
{
    FName->setFocus();
}

QMap<QString, QString> TDocumentOptionFrame::Entered() const
{
    // Uses the same keys that LoadSettings reads, with surrounding blanks dropped.
    return {{QStringLiteral("HotelName"), FName->text().trimmed()},
            {QStringLiteral("HotelAddress"), FAddress->toPlainText().trimmed()},
            {QStringLiteral("HotelContact"), FContact->text().trimmed()}};
}

QString TDocumentOptionFrame::EnteredPaper() const
{
    return FPaper->currentText();
}

bool TDocumentOptionFrame::SettingsChanged() const
{
    const QMap<QString, QString> stored = StoredHotel();
    const QMap<QString, QString> entered = Entered();
    // Only the three entered keys are compared. A key missing from the database reads as empty, so
    // blank fields on a database without hotel details are unchanged.
    for (auto it = entered.begin(); it != entered.end(); ++it) {
        if (stored.value(it.key()) != it.value())
            return true;
    }
    // Compared with the stored-or-default size, so keeping the locale default counts as unchanged
    // even when nothing is stored.
    return EnteredPaper() != StoredPaper();
}

void TDocumentOptionFrame::SaveSettings()
{
    // Each store is written only when its manager exists.
    if (FrameManager)
        FrameManager->SaveHotelSettings(Entered());
    if (ConfigManager)
        ConfigManager->WriteString(QStringLiteral("Documents"), QStringLiteral("Paper"), EnteredPaper());
}
