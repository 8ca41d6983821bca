/*
 * Owns the data globals for its lifetime: it creates them in start-up order and, if any
 * constructor throws, frees those already made before rethrowing.
 */
#include "store/DataSession.h"

#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"

TDataSession::TDataSession(const QString& dataFolder, TStart start)
{
    try {
        ConfigManager = new TConfigManager(dataFolder);
        MainDataModule = new TMainDataModule();
        if (start == WithFrameManager)
            StartFrameManager();
    } catch (...) {
        ReleaseGlobals();
        throw;
    }
}

TDataSession::~TDataSession()
{
    ReleaseGlobals();
}

void TDataSession::StartFrameManager()
{
    delete FrameManager;
    // The null between delete and new keeps the global from pointing at freed memory if the new
    // constructor throws.
    FrameManager = nullptr;
    FrameManager = new TFrameManager();
}

void TDataSession::ReleaseGlobals()
{
    delete FrameManager;
    FrameManager = nullptr;
    delete MainDataModule;
    MainDataModule = nullptr;
    delete ConfigManager;
    ConfigManager = nullptr;
}
