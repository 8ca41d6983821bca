#pragma once

#include "core/DateUtils.h"

class TRoomSearchList;

// The room search chart read the straightforward way: one occupation statement per night, each
// limited to the live rooms, each row put into the first room with exactly its RoomID; two rows
// for one room and night are joined with " / " in the order of the guests' names. Tests
// compare the data manager's LoadRoomSearch with it; the benchmark measures against it.
void LoadRoomSearchPerNight(TRoomSearchList& list, TDateTime startDate, TDateTime endDate);
