#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A grid as it is shown, handed from the grid to the file writers: the visible columns in their
// displayed order and every row in displayed order (all groups expanded).
struct TExportCell {
    QVariant Value;      // native value: number or text; invalid for an empty cell
    QString DisplayText; // the text the grid shows for it (display format applied)
};

struct TExportTable {
    QStringList Headers;
    QVector<QVector<TExportCell>> Rows;
};
