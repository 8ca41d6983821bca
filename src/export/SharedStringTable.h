#pragma once

#include "export/BiffStream.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The workbook's shared string table: every text cell refers to its text by index, and each
// distinct text is stored once.
class TSharedStringTable {
public:
    // The index of the text, adding it on first use; every call counts one cell that uses it.
    quint32 Add(const QString& text);
    bool IsEmpty() const { return FStrings.isEmpty(); }

    // The SST record, with CONTINUE records when it exceeds one record, and the EXTSST index that
    // Excel uses to find strings quickly.
    void WriteTo(TBiffStream& stream) const;

private:
    QStringList FStrings;
    QHash<QString, quint32> FIndexes;
    quint32 FUses = 0;
};
