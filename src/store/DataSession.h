#pragma once

#include <QString>

// The program's data globals on one data folder, for work without windows (the set-up tool,
// tests, benchmarks): ConfigManager, MainDataModule and FrameManager are created in start-up
// order and freed in reverse, each global set back to null.
class TDataSession {
public:
    enum TStart { WithFrameManager, WithoutFrameManager };

    // dataFolder ends with '/'. Whatever the construction of a global raises is raised here,
    // after the globals made so far were freed.
    explicit TDataSession(const QString& dataFolder, TStart start = WithFrameManager);
    ~TDataSession();
    TDataSession(const TDataSession&) = delete;
    TDataSession& operator=(const TDataSession&) = delete;

    // Creates FrameManager, replacing one that exists.
    void StartFrameManager();

private:
    static void ReleaseGlobals();
};
