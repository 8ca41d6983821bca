#pragma once

#include "store/ChangeFeed.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Keeps a screen in step with the database while it is on screen: the change feed is watched
// (so another desk's commit is noticed on SQLite too) from the screen's show to its hide, and
// each change the feed reports calls the screen back while it is visible. A hidden screen reads
// afresh when it is shown, so it needs no calls meanwhile.
class TLiveUpdates : public QObject {
    Q_OBJECT
public:
    TLiveUpdates(QWidget& screen, TChangeFeed* feed, std::function<void()> changed);
    ~TLiveUpdates() override;

    TChangeFeed* Feed() const { return FFeed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(bool on);

    QWidget& FScreen;
    QPointer<TChangeFeed> FFeed;
    std::function<void()> FChanged;
    bool FWatching = false;
};
