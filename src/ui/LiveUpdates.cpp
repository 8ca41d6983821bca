/*
 * Connects a screen to a change feed so the screen is called back on database changes only while
 * it can be seen. The screen's show and hide events, seen through an event filter, start and stop
 * the feed's watching, and the feed's Changed signal calls the callback only if the screen is
 * visible. One flag keeps each start paired with one stop.
 */
#include "ui/LiveUpdates.h"

#include "store/ChangeFeed.h"

#include <QEvent>
#include <QWidget>

TLiveUpdates::TLiveUpdates(QWidget& screen, TChangeFeed* feed, std::function<void()> changed)
    : QObject(&screen), FScreen(screen), FFeed(feed), FChanged(std::move(changed))
{
    // Without a feed no filter or connection is set up, and Watch does nothing either.
    if (!FFeed)
        return;
    screen.installEventFilter(this);
    // Using this object as the connection's context ends the connection when this object goes.
    connect(FFeed, &TChangeFeed::Changed, this, [this] {
        if (FScreen.isVisible())
            FChanged();
    });
    // A screen that is already visible gets no Show event, so watching starts here instead.
    if (screen.isVisible())
        Watch(true);
}

TLiveUpdates::~TLiveUpdates()
{
    // Gives back a watch still held when this object goes with its screen; a feed already
    // destroyed leaves the QPointer null and Watch returns early.
    Watch(false);
}

bool TLiveUpdates::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FScreen) {
        if (event->type() == QEvent::Show)
            Watch(true);
        else if (event->type() == QEvent::Hide)
            Watch(false);
    }
    // The event is only observed, never consumed, so the screen still gets its own show and hide
    // handling.
    return QObject::eventFilter(watched, event);
}

void TLiveUpdates::Watch(bool on)
{
    // FWatching keeps StartWatching and StopWatching paired: a second Show without a Hide between
    // them, or a Hide while not watching, changes nothing.
    if (!FFeed || FWatching == on)
        return;
    FWatching = on;
    if (on)
        FFeed->StartWatching();
    else
        FFeed->StopWatching();
}
