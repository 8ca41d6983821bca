/*
 * Tests the export chooser dialog bound to a small sorted grid: its captions and defaults, what
 * pressing Enter writes for each format, the file name and filter sent to the save dialog,
 * replacing an existing file, cancelling, write errors, and closing with Esc or Cancel. TChooser
 * builds a TRoomGrid, binds the form to its view, shows the form and supplies a temporary folder
 * as the target. Most tests script the save dialog through TScriptedUi.FileNames and then inspect
 * what the user was asked. One test installs its own handler with TUiHandlersScope. The last test
 * checks how QtFileFilter converts pipe-separated filter strings.
 */
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "store/FrameManagerClasses.h"
#include "ui/ExportFrm.h"
#include "ui/widgets/GridView.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray FileContent(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty, so a content comparison fails instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder)
{
    // Only files are listed, sorted by name, so any leftover file shows up in the comparisons.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Three rooms in a grid sorted by beds, largest first, so that the displayed order differs from
// the order of the list.
struct TRoomGrid {
    // The model starts with no rows and two columns. AddRoom appends one row per room.
    QStandardItemModel Rooms{0, 2};
    TGridView View;

    TRoomGrid()
    {
        AddRoom("Garden", 2);
        AddRoom("Suite", 4);
        AddRoom("Attic", 1);
        View.AddColumn("colName", "Room", 100);
        View.AddColumn("colBeds", "Beds", 60);
        View.SetDataSource(&Rooms);
        // The rooms are inserted as Garden, Suite, Attic, but sorting Beds in descending order
        // shows Suite (4), Garden (2), Attic (1). The exports are checked against this shown
        // order.
        View.SortByColumn(1, Qt::DescendingOrder);
    }

    void AddRoom(const QString& name, int beds)
    {
        auto* bedsItem = new QStandardItem;
        // The bed count is stored as a number in the display role, not as text.
        bedsItem->setData(beds, Qt::DisplayRole);
        Rooms.appendRow({new QStandardItem(name), bedsItem});
    }
};

// The chooser bound to the grid, on screen, with a folder to write into.
struct TChooser {
    // Members are destroyed in reverse order, so the folder and then the form go before the grid
    // the form is bound to.
    TRoomGrid Grid;
    TExportForm Form;
    QTemporaryDir Folder;

    TChooser()
    {
        Form.BindGrid(&Grid.View);
        Form.show();
    }

    QString Path(const QString& name) const { return Folder.filePath(name); }
    // Clicks the radio button's indicator (a click beside its text does not count).
    void Choose(const char* radio)
    {
        auto* button = Form.findChild<QRadioButton*>(radio);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // The export button is the default button (checked in the first test), so Return presses it.
    void PressEnter() { QTest::keyClick(&Form, Qt::Key_Return); }
};

// The start of the written Excel file is compared with these bytes.
const QByteArray CompoundFileSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

} // namespace

class TExportFormTest : public QObject {
    Q_OBJECT

private slots:
    void bindingSetsCaptionsAndChoosesExcel()
    {
        TTestDatabase db;
        // A stored caption is added for the HTML radio button alone, so that it shows the stored
        // text while the other controls keep their built-in captions.
        db.Insert("SysCaption", {{"SectionName", "ExportForm"},
                                 {"CaptionName", "edtHTML"},
                                 {"Value", "&Webseite"},
                                 {"LangIndex", 1}});
        // Captions are loaded before TChooser builds the form, so the form picks them up when it
        // is bound.
        FrameManager->LoadCaptions();
        TChooser chooser;
        TExportForm& form = chooser.Form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Export File Formats"));
        QCOMPARE(form.findChild<QGroupBox*>("grpExportFormat")->title(),
                 QStringLiteral("Export File Formats"));
        QCOMPARE(form.findChild<QRadioButton*>("edtHTML")->text(), QStringLiteral("&Webseite"));
        QCOMPARE(form.findChild<QRadioButton*>("edtPlainText")->text(), QStringLiteral("&Plain Text"));
        QCOMPARE(form.findChild<QPushButton*>("btnExport")->text(), QStringLiteral("E&xport..."));
        // Excel is preselected, which is why tests that never call Choose write .xls files.
        QVERIFY(form.findChild<QRadioButton*>("edtExcel")->isChecked());
        QVERIFY(form.findChild<QPushButton*>("btnExport")->isDefault());
    }

    void enterExportsTheGridAsShownInTheChosenFormat_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("written");
        QTest::newRow("Excel") << "edtExcel"
                               << "rooms.xls";
        QTest::newRow("HTML") << "edtHTML"
                              << "rooms.html";
        QTest::newRow("plain text") << "edtPlainText"
                                    << "rooms.txt";
    }

    void enterExportsTheGridAsShownInTheChosenFormat()
    {
        QFETCH(QString, radio);
        QFETCH(QString, written);
        TTestDatabase db;
        TScriptedUi ui;
        TChooser chooser;
        // The scripted name has no extension, so the written file's name shows the extension the
        // chosen format adds.
        ui.FileNames = {chooser.Path("rooms")};
        chooser.Choose(qPrintable(radio));
        chooser.PressEnter();

        QCOMPARE(ui.Texts(TScriptedUi::SaveFile), QStringList{QString()}); // no proposed name or folder
        // The save dialog is owned by the chooser, not by the application window.
        QCOMPARE(ui.Asked.first().Owner, &chooser.Form);
        // Exactly one file is written, so no temporary file remains.
        QCOMPARE(FilesIn(chooser.Folder.path()), QStringList{written});
        QVERIFY(!chooser.Form.isVisible());
        // Where it went and how much, since the dialog may have opened in another folder.
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{QString("%1 row(s) exported to %2")
                                 .arg(chooser.Grid.View.RecordCount())
                                 .arg(QDir::toNativeSeparators(chooser.Path(written)))});
        const QByteArray content = FileContent(chooser.Path(written));
        if (radio == "edtExcel") {
            QVERIFY(content.startsWith(CompoundFileSignature));
        } else if (radio == "edtHTML") {
            QVERIFY(content.contains("<html"));
            // The HTML rows follow the grid's sorted order, not the model's insertion order.
            QVERIFY(content.indexOf("Suite") < content.indexOf("Garden"));
            QVERIFY(content.indexOf("Garden") < content.indexOf("Attic"));
        } else {
            // The text file has a header line, then one line per shown row, with cells separated
            // by tabs and every line ending in a newline.
            QCOMPARE(content, QByteArray("Room\tBeds\nSuite\t4\nGarden\t2\nAttic\t1\n"));
        }
    }

    void theSaveDialogOffersTheFormatsFilter_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Excel") << "edtExcel"
                               << "Excel Files(*.xls)";
        QTest::newRow("HTML") << "edtHTML"
                              << "HTML Files(*.html)";
        QTest::newRow("plain text") << "edtPlainText"
                                    << "TXT Files(*.txt)";
    }

    void theSaveDialogOffersTheFormatsFilter()
    {
        QFETCH(QString, radio);
        QFETCH(QString, filter);
        QString offered;
        TUiHandlers handlers;
        // The handler only records the filter it was offered and returns an empty answer.
        handlers.SaveFile = [&offered](const TFileRequest& request) {
            offered = request.Filter;
            return TFileAnswer{};
        };
        TUiHandlersScope scope(handlers);
        TChooser chooser;
        chooser.Choose(qPrintable(radio));
        chooser.PressEnter();
        QCOMPARE(offered, filter);
    }

    void theFormatsExtensionReplacesTheChosenOne_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("HTML, no extension") << "edtHTML"
                                            << "list"
                                            << "list.html";
        QTest::newRow("text, .xls chosen") << "edtPlainText"
                                           << "list.xls"
                                           << "list.txt";
        QTest::newRow("Excel, .txt chosen") << "edtExcel"
                                            << "list.txt"
                                            << "list.xls";
        // When the chosen name already has the format's extension, it is kept as it is.
        QTest::newRow("text, .txt chosen") << "edtPlainText"
                                           << "list.txt"
                                           << "list.txt";
    }

    void theFormatsExtensionReplacesTheChosenOne()
    {
        QFETCH(QString, radio);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        TScriptedUi ui;
        TChooser chooser;
        ui.FileNames = {chooser.Path(chosen)};
        chooser.Choose(qPrintable(radio));
        chooser.PressEnter();
        QCOMPARE(FilesIn(chooser.Folder.path()), QStringList{written});
    }

    void anExistingFileIsReplaced()
    {
        TScriptedUi ui;
        TChooser chooser;
        QFile old(chooser.Path("rooms.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new export, so a file that was only overwritten in
        // place would keep trailing bytes.
        old.write("an older list that is longer than the new one\n");
        old.close();
        ui.FileNames = {chooser.Path("rooms.txt")};
        chooser.Choose("edtPlainText");
        chooser.PressEnter();
        QCOMPARE(FileContent(chooser.Path("rooms.txt")),
                 QByteArray("Room\tBeds\nSuite\t4\nGarden\t2\nAttic\t1\n"));
    }

    void cancellingTheSaveDialogWritesNothingAndCloses()
    {
        TScriptedUi ui; // no file names: the save dialog is cancelled
        TChooser chooser;
        chooser.Choose("edtHTML");
        chooser.PressEnter();
        // The save dialog is asked exactly once; cancelling it does not reopen it.
        QCOMPARE(ui.Texts(TScriptedUi::SaveFile).size(), 1);
        QVERIFY(FilesIn(chooser.Folder.path()).isEmpty());
        QVERIFY(!chooser.Form.isVisible());
    }

    void aWriteErrorIsReportedAndTheChooserStaysOpen()
    {
        TScriptedUi ui;
        TChooser chooser;
        // This path points into a folder that does not exist, so writing fails. No format is
        // chosen, so the Excel default adds .xls, which the error names.
        ui.FileNames = {chooser.Path("no such folder/rooms")};
        chooser.PressEnter();
        QCOMPARE(ui.Texts(TScriptedUi::Error).size(), 1);
        QVERIFY(ui.Texts(TScriptedUi::Error).first().contains("rooms.xls"));
        QVERIFY(chooser.Form.isVisible());
        QVERIFY(FilesIn(chooser.Folder.path()).isEmpty());

        // A second Enter with a valid path succeeds, so the chooser stays usable after a failed
        // write.
        ui.FileNames = {chooser.Path("rooms")};
        chooser.PressEnter();
        QCOMPARE(FilesIn(chooser.Folder.path()), QStringList{"rooms.xls"});
        QVERIFY(!chooser.Form.isVisible());
    }

    void escAndCancelCloseWithoutAsking_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Cancel") << false;
    }

    void escAndCancelCloseWithoutAsking()
    {
        QFETCH(bool, byEsc);
        TScriptedUi ui;
        TChooser chooser;
        if (byEsc)
            QTest::keyClick(&chooser.Form, Qt::Key_Escape);
        else
            QTest::mouseClick(chooser.Form.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        QVERIFY(!chooser.Form.isVisible());
        // Both ways of closing set the cancel result and ask nothing at all, not even the save
        // dialog.
        QCOMPARE(chooser.Form.result(), int(TDialogBaseForm::mrCancel));
        QVERIFY(ui.Asked.isEmpty());
    }

    void fileFiltersTurnIntoQtSyntax_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pattern already in the description") << "Excel Files(*.xls)|*.xls"
                                                            << "Excel Files(*.xls)";
        QTest::newRow("bare description") << "Backup|*.bak"
                                          << "Backup (*.bak)";
        QTest::newRow("two entries, several patterns") << "Web pages|*.htm;*.html|All files (*.*)|*.*"
                                                       << "Web pages (*.htm *.html);;All files (*.*)";
    }

    // Each description and pattern pair, separated by pipes, becomes one entry. A description that
    // already holds a bracketed pattern is kept as it is; otherwise the patterns are added in
    // brackets with semicolons turned into spaces. Entries are joined with ";;".
    void fileFiltersTurnIntoQtSyntax()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(QtFileFilter(filter), expected);
    }
};

OSTRAKON_TEST(TExportFormTest);

#include "tst_ExportForm.moc"
