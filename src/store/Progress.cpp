/*
 * Gives TProgress its throwing Step, a do-nothing progress for work nobody watches, the pacing
 * that decides when a display updates, and the caption lookup for stage texts.
 */
#include "store/Progress.h"

#include "store/FrameManagerClasses.h"

namespace {

class TNoProgress final : public TProgress {
public:
    void Start(const QString&, qint64, bool) override {}
    bool Advance(qint64) override { return true; }
    void Finish() override {}
};

} // namespace

void TProgress::Step(qint64 done)
{
    if (!Advance(done))
        throw ECancelled();
}

TProgress& NoProgress()
{
    // One shared instance; it keeps no state, so every caller can use it.
    static TNoProgress none;
    return none;
}

void TProgressPace::Restart()
{
    FClock.start();
    FLastMs = 0;
    FShown = false;
}

bool TProgressPace::Due()
{
    const qint64 now = FClock.elapsed();
    // The first true comes at 500 ms, and later ones once 50 ms have passed since the last true.
    // For example, calls at 300, 520, 540 and 580 ms give false, true, false, true.
    if (!FShown) {
        if (now < ShowAfterMs)
            return false;
        FShown = true;
    } else if (now - FLastMs < RefreshMs) {
        return false;
    }
    FLastMs = now;
    return true;
}

QString ProgressText(const QString& captionName, const QString& defaultText)
{
    QString text = defaultText;
    if (FrameManager)
        FrameManager->GetCaption(QStringLiteral("ProgressForm"), captionName, text, defaultText);
    return text;
}
