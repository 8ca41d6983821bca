/*
 * Tests how the currency symbol stored in Config.ini reaches the resource manager's display
 * formats and the settings dialog, and what closing that dialog writes back. Each test function
 * gets a fresh temporary data folder and a config manager on it, published through the global
 * ConfigManager that TResourceManager and TOptionForm are then built against. Data-driven rows use
 * the Missing sentinel to tell "write no Currency key" apart from "write this value", so the empty
 * string stays a real case.
 */
#include "admin/CommonOptionFrm.h"
#include "admin/OptionFrm.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "store/ResourceManagerClasses.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Sentinel for "no Currency key"; it only has to differ from every value a row stores or expects.
const QString Missing = QStringLiteral("<missing>");

} // namespace

class TSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new folder per test keeps one test's Config.ini from leaking into the next.
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        // The folder path is given with a trailing slash.
        FConfig = std::make_unique<TConfigManager>(FFolder->path() + QLatin1Char('/'));
        ConfigManager = FConfig.get();
    }
    void cleanup()
    {
        // The global is cleared before the manager it points to is destroyed, so it never dangles
        // between tests.
        ConfigManager = nullptr;
        FConfig.reset();
        FFolder.reset();
    }

    void currencyFormatsFollowTheStoredSymbol_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("total");
        // Both formats are the symbol followed by ",0.00", and the negative part adds "-" after
        // the symbol. With "EUR", for example, the positive part is "EUR,0.00". The total format
        // puts "Total " before each part.
        QTest::newRow("no key") << Missing << "$"
                                << "$,0.00;$-,0.00"
                                << "Total $,0.00;Total $-,0.00";
        QTest::newRow("euro") << "EUR"
                              << "EUR"
                              << "EUR,0.00;EUR-,0.00"
                              << "Total EUR,0.00;Total EUR-,0.00";
        QTest::newRow("empty") << ""
                               << ""
                               << ",0.00;-,0.00"
                               << "Total ,0.00;Total -,0.00";
        // The symbol is pasted in as written, even when it holds format characters such as '.' and
        // ';'.
        QTest::newRow("format characters unquoted") << "0.;"
                                                    << "0.;"
                                                    << "0.;,0.00;0.;-,0.00"
                                                    << "Total 0.;,0.00;Total 0.;-,0.00";
    }
    void currencyFormatsFollowTheStoredSymbol()
    {
        QFETCH(QString, stored);
        QFETCH(QString, symbol);
        QFETCH(QString, currency);
        QFETCH(QString, total);
        // The value is written before the resource manager is built, so its constructor already
        // sees it.
        if (stored != Missing)
            QVERIFY(FConfig->WriteString(QStringLiteral("Config"), QStringLiteral("Currency"), stored));
        TResourceManager resources;
        QCOMPARE(resources.GetCurrencySymbol(), symbol);
        QCOMPARE(resources.CurrencyDisplayFormat(), currency);
        QCOMPARE(resources.TotalDisplayFormat(), total);
    }

    void setCurrencySymbolWritesConfigIni()
    {
        TResourceManager resources;
        resources.SetCurrencySymbol(QStringLiteral("£"));
        // A second manager is opened on the same folder, so the check reads what reached the
        // folder and not only FConfig.
        QCOMPARE(TConfigManager(FConfig->DataFolder()).ReadString("Config", "Currency", Missing),
                 QStringLiteral("£"));
    }

    void dialogShowsTheCommonPage()
    {
        FConfig->WriteString(QStringLiteral("Config"), QStringLiteral("Currency"), QStringLiteral("€"));
        TOptionForm form;
        // The page is opened by its object name; the checks below expect it to land on list row 0.
        form.OpenPage(QStringLiteral("CommonOptionFrame"));
        // The form is shown before the checks, since visibility and the focus widget are checked
        // below.
        form.show();

        auto* list = form.findChild<QListWidget*>(QStringLiteral("lstFrameList"));
        QCOMPARE(form.objectName(), QStringLiteral("OptionForm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(form.size(), QSize(516, 512));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Common"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Documents"));
        // The item's size hint height is checked alongside its text.
        QCOMPARE(list->item(0)->sizeHint().height(), 27);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(form.findChild<QGroupBox*>(QStringLiteral("grpFrameCaption"))->title(),
                 QStringLiteral("Common"));
        QVERIFY(form.CurrentPage() && form.CurrentPage()->isVisible());
        auto* edit = form.findChild<QLineEdit*>(QStringLiteral("edtCurrency"));
        QCOMPARE(edit->text(), QStringLiteral("€"));
        // Opening the page puts focus on the currency edit.
        QCOMPARE(form.focusWidget(), edit);
        QCOMPARE(form.findChild<QGroupBox*>(QStringLiteral("grpCurrency"))->title(),
                 QStringLiteral("Currency (Need Restart *)"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblCurrency"))->text(),
                 QStringLiteral("Currency &Symbol"));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(), QStringLiteral("&OK"));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(),
                 QStringLiteral("&Cancel"));
    }

    // The raw line in Config.ini shows what was written, blanks included.
    void closingTheDialogStoresOnlyAChangedSymbol_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("line");
        // A symbol that differs from the stored one is written untrimmed, blanks included. A typed
        // value that differs from the stored or default symbol only by surrounding blanks leaves
        // the file as it was. Rows that close with cancel, Esc or the close box expect exec() to
        // return 2, and the file keeps its old line.
        QTest::newRow("new symbol as typed") << "$"
                                             << " Fr "
                                             << "ok" << 1 << "Currency= Fr ";
        QTest::newRow("blanks around the default, no key") << Missing << "  $ "
                                                           << "ok" << 1 << QString();
        QTest::newRow("blanks around the stored symbol") << "EUR"
                                                         << " EUR"
                                                         << "ok" << 1 << "Currency=EUR";
        QTest::newRow("emptied") << "EUR"
                                 << ""
                                 << "ok" << 1 << "Currency=";
        QTest::newRow("Enter is OK") << "$"
                                     << "CHF"
                                     << "enter" << 1 << "Currency=CHF";
        QTest::newRow("cancel button") << "$"
                                       << "CHF"
                                       << "cancel" << 2 << "Currency=$";
        QTest::newRow("Esc") << "$"
                             << "CHF"
                             << "esc" << 2 << "Currency=$";
        QTest::newRow("close box") << Missing << "CHF"
                                   << "close" << 2 << QString();
    }
    void closingTheDialogStoresOnlyAChangedSymbol()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, close);
        QFETCH(int, result);
        QFETCH(QString, line);
        if (stored != Missing)
            FConfig->WriteString(QStringLiteral("Config"), QStringLiteral("Currency"), stored);
        TOptionForm form;
        form.OpenPage(QStringLiteral("CommonOptionFrame"));
        auto* edit = form.findChild<QLineEdit*>(QStringLiteral("edtCurrency"));
        // exec() blocks in its own event loop, so the typing and closing are queued to run once
        // that loop starts.
        QTimer::singleShot(0, &form, [&] {
            // The whole old text is selected and erased first, so the edit ends up holding only
            // what the row types.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
            if (close == QLatin1String("ok"))
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            else if (close == QLatin1String("cancel"))
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            else if (close == QLatin1String("enter"))
                QTest::keyClick(edit, Qt::Key_Return);
            else if (close == QLatin1String("esc"))
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                form.close();
        });
        // OK and Enter must give 1. Cancel, Esc and the close box must give 2.
        QCOMPARE(form.exec(), result);

        QFile file(FConfig->ConfigFileName());
        // A file that cannot be opened yields no lines, which matches the rows that expect no
        // Currency line.
        const QStringList lines = file.open(QIODevice::ReadOnly)
                                      ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                      : QStringList();
        QStringList currencyLines;
        for (const QString& text : lines) {
            if (text.startsWith(QLatin1String("Currency=")))
                currencyLines << QString(text).remove(QLatin1Char('\r'));
        }
        // A null expected line means there must be no Currency line at all. Otherwise there must
        // be exactly one, so a duplicate key also fails.
        QCOMPARE(currencyLines, line.isNull() ? QStringList() : QStringList{line});
    }

private:
    // Owns the temporary data folder and is reset last, after the manager that writes into it.
    std::unique_ptr<QTemporaryDir> FFolder;
    // Owns the config manager that init() publishes through the global ConfigManager.
    std::unique_ptr<TConfigManager> FConfig;
};

OSTRAKON_TEST(TSettingsTest);
#include "tst_Settings.moc"
