#pragma once

#include <QDate>

class TReservationList;

// Fills the list with count made-up reservations whose stays start around the given day: every
// status, one to several nights and rooms, a few companies and guests. The same day and count
// always give the same records.
void FillSampleReservations(TReservationList& list, const QDate& around, int count = 40);
