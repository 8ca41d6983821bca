#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

// Long work (a backup, a restore, an export of a large list, a schema upgrade, making the demo
// hotel) tells how far it got through a TProgress and asks it whether to go on. The program
// shows a progress dialog and the set-up tool a line on the terminal, each only once the work has
// run for about half a second; work nobody watches passes NoProgress().
class TProgress {
public:
    virtual ~TProgress() = default;

    // A new stage of the work: its text, its number of steps (0 when not known) and whether
    // stopping it now would leave nothing behind.
    virtual void Start(const QString& text, qint64 total, bool cancellable) = 0;
    // Steps of the stage done so far; false once the user asked to stop. Cheap enough to call
    // for every row.
    virtual bool Advance(qint64 done) = 0;
    // The work is over (done, failed or stopped): whatever shows the progress goes away.
    virtual void Finish() = 0;

    // Advance, throwing ECancelled when the user asked to stop, for work that unwinds through
    // several layers and removes what it made on the way out.
    void Step(qint64 done);
};

// The user stopped the work; what it made is removed. Not an error: nobody is told.
class ECancelled {};

// Shows nothing and never stops.
TProgress& NoProgress();

// Starts a stage and finishes the progress when it leaves its scope, however the work ends.
class TProgressStage {
public:
    TProgressStage(TProgress& progress, const QString& text, qint64 total, bool cancellable)
        : FProgress(progress)
    {
        FProgress.Start(text, total, cancellable);
    }
    ~TProgressStage() { FProgress.Finish(); }
    TProgressStage(const TProgressStage&) = delete;
    TProgressStage& operator=(const TProgressStage&) = delete;

private:
    TProgress& FProgress;
};

// A part of a stage: its steps are counted on from the steps the parts before it took, so one
// piece of work (the rows of an export, say) can report into a stage that others share.
class TProgressSlice final : public TProgress {
public:
    TProgressSlice(TProgress& whole, qint64 offset) : FWhole(whole), FOffset(offset) {}
    void Start(const QString&, qint64, bool) override {}
    bool Advance(qint64 done) override { return FWhole.Advance(FOffset + done); }
    void Finish() override {}

private:
    TProgress& FWhole;
    qint64 FOffset;
};

// Time-keeping shared by the progress displays: nothing is shown during the first half second,
// and after that at most every few hundredths of a second, so reporting every row costs little.
class TProgressPace {
public:
    static constexpr qint64 ShowAfterMs = 500;
    static constexpr qint64 RefreshMs = 50;

    void Restart();
    // Whether the display should be brought up to date now.
    bool Due();
    bool Shown() const { return FShown; }

private:
    QElapsedTimer FClock;
    qint64 FLastMs = 0;
    bool FShown = false;
};

// The text of a stage, looked up in the caption table's section "ProgressForm" with its English
// default (the default itself without a data manager).
QString ProgressText(const QString& captionName, const QString& defaultText);
