#pragma once

class QWidget;
class TGridView;

// The grid views of the reservation screens share their look and the room-guest columns.

// Read-only rows selected whole, columns sharing the width, hints on cut-off cells, no group-by
// box; the footer as asked.
void SetupReservationGrid(TGridView* grid, bool footer);

// The seven room-guest columns in the order of their data source: room, room type, guest,
// telephone, email, adults, children.
void AddRoomGuestColumns(TGridView* grid);
// Their headers from the window's captions.
void SetRoomGuestCaptions(const QWidget* window, TGridView* grid);
