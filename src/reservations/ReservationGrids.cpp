/*
 * Builds the grid views of the reservation screens. One table of room-guest columns drives both
 * adding the columns and recaptioning them, so names and default captions stay in step.
 */
#include "reservations/ReservationGrids.h"

#include "ui/UiUtils.h"
#include "ui/widgets/GridView.h"

#include <QLatin1String>

namespace {

struct TRoomGuestColumn {
    const char* Name;
    const char* Caption;
};

// Array order is the grid's column order.
const TRoomGuestColumn RoomGuestColumns[] = {
    {"colRoomGuestRoom", "Room"},         {"colRoomGuestRoomType", "Room Type"},
    {"colRoomGuestGuestName", "Guest"},   {"colRoomGuestPhone", "Telephone"},
    {"colRoomGuestEmail", "Email"},       {"colRoomGuestAdultNum", "Adults"},
    {"colRoomGuestChildNum", "Children"},
};

} // namespace

void SetupReservationGrid(TGridView* grid, bool footer)
{
    grid->SetSelectionMode(TGridSelectionMode::WholeRow);
    grid->SetColumnAutoWidth(true);
    grid->SetCellHints(true);
    grid->SetShowGroupByBox(false);
    grid->SetShowFooter(footer);
}

void AddRoomGuestColumns(TGridView* grid)
{
    for (const TRoomGuestColumn& column : RoomGuestColumns)
        grid->AddColumn(QLatin1String(column.Name), QLatin1String(column.Caption));
}

void SetRoomGuestCaptions(const QWidget* window, TGridView* grid)
{
    for (const TRoomGuestColumn& column : RoomGuestColumns) {
        // Looks each column up by the name AddRoomGuestColumns gave it, so that call must come
        // first.
        TGridColumn* gridColumn = grid->ColumnByName(QLatin1String(column.Name));
        gridColumn->SetCaption(ComponentCaption(window, gridColumn->Name(), QLatin1String(column.Caption)));
    }
}
