/*
 * Checks that ReportError turns each kind of captured exception into exactly one error message,
 * routed through the scripted UI and titled with the application title. The rows cover the
 * program's database and application errors, a standard exception whose text is shown, and a
 * thrown int, for which the message column holds the expected fallback text.
 */
#include "common/ScriptedUi.h"
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "ui/ErrorReport.h"

#include <QTest>
#include <stdexcept>

class TErrorReportTest : public QObject {
    Q_OBJECT
private slots:
    void errorsAreShownWithTheirMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("database error") << 0 << "database error";
        QTest::newRow("program error") << 1 << "Unable to write to /x/Config.ini";
        QTest::newRow("standard exception") << 2 << "bad_alloc or the like";
        QTest::newRow("anything else") << 3 << "Unknown error";
    }

    void errorsAreShownWithTheirMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        std::exception_ptr error;
        if (kind == 0)
            error = std::make_exception_ptr(EDatabaseError(message));
        else if (kind == 1)
            error = std::make_exception_ptr(EAppError(message));
        else if (kind == 2)
            error = std::make_exception_ptr(std::runtime_error(message.toStdString()));
        else
            error = std::make_exception_ptr(42);
        // The scripted UI records messages in Asked for as long as it lives, so ReportError's box
        // is captured and checked instead of being shown.
        TScriptedUi ui;
        ReportError(error);
        QCOMPARE(ui.Asked.size(), 1);
        QCOMPARE(ui.Asked[0].Kind, TScriptedUi::Error);
        QCOMPARE(ui.Asked[0].Title, QStringLiteral("Ostrakon Lite Version"));
        QCOMPARE(ui.Asked[0].Text, message);
    }
};

OSTRAKON_TEST(TErrorReportTest);
#include "tst_ErrorReport.moc"
