#pragma once

#include <QString>

class QComboBox;
class TLookupList;

// What a screen needs of the lookup lists (the pay methods) without depending on the section that
// manages them: the reservation editor fills its pay method box and opens the manager from it.

// Opens the list manager of the kind modally; the caller reloads its own copy of the list after.
// The manager itself is the setup section's window (setup/LookupEditFrm.cpp defines this), so a
// screen outside that section reaches it through this declaration only.
void EditLookupList(int kind, const QString& title, const QString& nameHeader);

// Refills a drop-down list with the names of a loaded lookup list, in list order. Mode 0 puts
// "[All]" first, mode 1 an empty item, any other mode nothing; the first item ends up selected.
void FillLookupCombo(QComboBox* combo, const TLookupList& list, int mode);
