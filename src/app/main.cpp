// The program's entry: the start-up order, the login, the message loop.

#include "admin/LoginFrm.h"
#include "app/Application.h"
#include "app/CloseRequests.h"
#include "app/DatabaseStart.h"
#include "app/MainFrm.h"
#include "app/SingleInstance.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/ErrorReport.h"
#include "ui/ProgressDialog.h"
#include "ui/UiUtils.h"

#include <cstdio>

namespace {

// A second copy brings the first one's window forward and ends without a word on the screen.
bool EnsureSingleInstance(TSingleInstance& instance)
{
    if (instance.Acquire())
        return true;
    const QString raised = instance.ActivateRunningCopy();
    std::fprintf(stderr, "%s is running already%s\n", qPrintable(ApplicationTitle()),
                 raised.isEmpty() ? "" : qPrintable(QStringLiteral("; brought its %1 forward").arg(raised)));
    return false;
}

// Connects, loads the users and the captions. A database that cannot be opened or has no live
// user ends the start-up: the error box, and nothing more. On a first start, with no database
// file yet, the set-up tool is offered first.
bool StartDataManager()
{
    if (TDatabaseStart::DatabaseMissing() &&
        !TDatabaseStart::OfferNewDatabase(
            TDatabaseStart::FindInitDbProgram(QCoreApplication::applicationDirPath())))
        return false;
    // The upgrade of an older database shows its progress: its backup takes a while on a large
    // database.
    TProgressDialog upgradeProgress(nullptr);
    TFrameManager::SetUpgradeProgress(&upgradeProgress);
    const bool started = TDatabaseStart::StartDataManager();
    TFrameManager::SetUpgradeProgress(nullptr);
    return started;
}

// The login dialog decides only through the data manager's current user; an error escaping its
// modal run changes nothing about that.
bool RunLogin(TLoginForm& loginForm)
{
    try {
        RunModal(loginForm);
    } catch (...) {
    }
    return FrameManager && !FrameManager->CurrentUser()->ID().isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    // The application title is ApplicationTitle(), which every window and message box uses. The
    // application name stays the executable's: the single-instance lock recognises its owner by it.
    TApplication application(argc, argv);
    TCloseRequests closeRequests;

    TSingleInstance instance;
    if (!EnsureSingleInstance(instance))
        return 0;
    // The one option: leave to upgrade a database on a server, which its keeper backed up first.
    TFrameManager::SetServerSchemaUpgradeAllowed(
        QCoreApplication::arguments().contains(QStringLiteral("--upgrade-database")));

    // Dates and times are written and read as "yyyy-mm-dd" and "hh:nn:ss" everywhere by the
    // date helpers and the date box, whatever the desktop's regional settings say.

    TMainForm* mainForm = nullptr;
    try {
        ConfigManager = new TConfigManager();
        mainForm = new TMainForm();
        MainDataModule = new TMainDataModule();
    } catch (...) {
        ReportError(std::current_exception());
        return 1;
    }
    if (!StartDataManager()) {
        delete mainForm;
        delete MainDataModule;
        MainDataModule = nullptr;
        return 1;
    }

    auto* loginForm = new TLoginForm();
    if (RunLogin(*loginForm)) {
        // The first showing builds the sections; closing the main window runs the shutdown.
        mainForm->ShowMaximised();
        // The login dialog had the keyboard; the main window takes it over, so its keys work at once.
        mainForm->activateWindow();
        application.exec();
        delete mainForm;
        delete MainDataModule;
        MainDataModule = nullptr;
        delete loginForm;
        return 0;
    }

    // Nobody logged in: the main window was never shown, so no section exists.
    delete loginForm;
    delete mainForm;
    delete MainDataModule;
    MainDataModule = nullptr;
    QCoreApplication::quit();
    return 0;
}
