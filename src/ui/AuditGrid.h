#pragma once

#include "store/AuditDSClasses.h"
#include "ui/GridListBinding.h"

class QWidget;

// A grid of audit trail entries (the audit list, a reservation's history): its columns, with
// captions looked up under the owner's window name, and the list it shows.
class TAuditGrid {
public:
    TAuditGrid(TGridView* grid, const QWidget* owner);

    TAuditList& List() { return FBinding.List(); }
    TGridView* Grid() const { return FGrid; }
    // Refills the list (the load fills it) with the grid locked and focuses the newest entry.
    void Reload(const std::function<void(TAuditList&)>& load);

private:
    TGridView* FGrid;
    TGridListBinding<TAuditList, TAuditDataSource> FBinding;
};
