/*
 * Clamps the grid's selection to the list's range, giving -1 outside it.
 */
#include "ui/GridListBinding.h"

int SelectedListIndex(const TGridView& grid, int recordCount)
{
    const int index = grid.SelectedIndex();
    return index >= 0 && index < recordCount ? index : -1;
}
