/*
 * Turns a captured exception into text by rethrowing it and catching it by type, then writes the
 * text to stderr and shows it in an error box.
 */
#include "ui/ErrorReport.h"

#include "core/AppErrors.h"
#include "ui/UiUtils.h"

#include <QApplication>
#include <cstdio>

QString ErrorMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAppError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ReportError(const std::exception_ptr& error)
{
    const QString message = ErrorMessage(error);
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
    // A running modal dialog owns the box before the active window does; when neither exists, the
    // owner is null.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    ShowError(owner, message);
}
