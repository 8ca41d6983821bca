#pragma once

#include "export/ByteBuffer.h"

// The record sequence of a BIFF8 workbook stream: each record is its type, its data length and at
// most 8224 bytes of data. Longer contents go on in CONTINUE records, which the records that
// allow it write themselves.
class TBiffStream {
public:
    static constexpr int MaxRecordData = 8224;
    static constexpr int RecordHeaderSize = 4;

    void AppendRecord(quint16 type, const TByteBuffer& data)
    {
        Q_ASSERT(data.Size() <= MaxRecordData);
        FBytes.AppendU16(type);
        FBytes.AppendU16(quint16(data.Size()));
        FBytes.AppendBytes(data.Bytes());
    }

    void AppendStream(const TBiffStream& other) { FBytes.AppendBytes(other.Bytes()); }

    // The offset at which the next record starts, counted from the start of the stream.
    qsizetype Position() const { return FBytes.Size(); }
    void PatchU32(qsizetype offset, quint32 value) { FBytes.PatchU32(offset, value); }
    void PadTo(qsizetype size)
    {
        if (FBytes.Size() < size)
            FBytes.AppendZeros(size - FBytes.Size());
    }
    const QByteArray& Bytes() const { return FBytes.Bytes(); }

private:
    TByteBuffer FBytes;
};
