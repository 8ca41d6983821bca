/*
 * Refills a lookup combo box quietly and sends at most one selection-change signal afterwards, and
 * only if the visible selection actually differs from before.
 */
#include "ui/LookupListEditor.h"

#include "store/LookupDSClasses.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillLookupCombo(QComboBox* combo, const TLookupList& list, int mode)
{
    const int oldIndex = combo->currentIndex();
    const QString oldText = combo->currentText();
    {
        // Without the blocker, clear, addItem and setCurrentIndex would each fire
        // currentIndexChanged on a half-built list.
        const QSignalBlocker blocker(combo);
        combo->setUpdatesEnabled(false);
        combo->clear();
        if (mode == 0)
            combo->addItem(QStringLiteral("[All]"));
        else if (mode == 1)
            combo->addItem(QString());
        for (int i = 0; i < list.Count(); ++i)
            combo->addItem(list.Items(i)->Name());
        combo->setCurrentIndex(0);
        combo->setUpdatesEnabled(true);
    }
    // For example, if "[All]" was selected at index 0 before and is selected again after the
    // refill, no signal is sent.
    if (combo->currentIndex() != oldIndex || combo->currentText() != oldText)
        emit combo->currentIndexChanged(combo->currentIndex());
}
