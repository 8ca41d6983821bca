#pragma once

#include <QByteArray>
#include <QString>

// Writes a compound document (the container of the classic Office files, version 3 with 512-byte
// sectors) that holds one stream under its root storage.
//
// Layout: header, the stream's sectors, one directory sector, the FAT sectors and, when there are
// more FAT sectors than the header's 109 slots can name, the DIFAT sectors that name the rest.
// Streams shorter than 4096 bytes belong to the mini stream, which this writer does not produce:
// callers pad such a stream (a workbook may carry zeros after its last record).
class TCompoundFileWriter {
public:
    static constexpr int SectorSize = 512;
    static constexpr int MiniStreamCutoff = 4096;

    // Throws EAppError when the stream is shorter than MiniStreamCutoff.
    static QByteArray Build(const QString& streamName, const QByteArray& stream);
};
