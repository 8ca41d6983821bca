#include "export/SharedStringTable.h"

#include <QVector>
#include <algorithm>

namespace {

constexpr quint16 SstRecord = 0x00FC;
constexpr quint16 ContinueRecord = 0x003C;
constexpr quint16 ExtSstRecord = 0x00FF;

constexpr quint8 HighByteFlag = 0x01;  // characters are 16-bit, else 8-bit (Latin-1)
constexpr int StringHeaderSize = 3;    // character count and flags, which must not be split
constexpr int MinStringsPerBucket = 8; // Excel's smallest EXTSST bucket
constexpr int MaxBuckets = 128;        // keeps the EXTSST record well inside one record

bool NeedsHighBytes(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Where a bucket's first string starts: in the stream, and inside its record (header included).
struct TBucketStart {
    quint32 StreamOffset;
    quint16 RecordOffset;
};

// Fills SST and CONTINUE records. A string whose characters do not fit in the current record goes on
// in the next one, which starts with the flags byte again; the string's header never splits, and a
// surrogate pair stays in one record so that each piece decodes on its own.
class TSstRecordFiller {
public:
    explicit TSstRecordFiller(TBiffStream& stream) : FStream(stream) {}

    void BeginTable(quint32 uses, quint32 uniqueCount)
    {
        FData.AppendU32(uses);
        FData.AppendU32(uniqueCount);
    }

    TBucketStart AppendString(const QString& text)
    {
        const bool wide = NeedsHighBytes(text);
        const int charSize = wide ? 2 : 1;
        const int firstUnitBytes = text.isEmpty() ? 0 : (text.at(0).isHighSurrogate() ? 4 : charSize);
        if (Room() < StringHeaderSize + firstUnitBytes)
            StartContinue();
        const TBucketStart start{quint32(FStream.Position() + TBiffStream::RecordHeaderSize + FData.Size()),
                                 quint16(TBiffStream::RecordHeaderSize + FData.Size())};
        FData.AppendU16(quint16(text.size()));
        FData.AppendU8(wide ? HighByteFlag : 0);
        AppendCharacters(QStringView(text), wide, charSize);
        return start;
    }

    void Finish() { Flush(); }

private:
    void AppendCharacters(QStringView text, bool wide, int charSize)
    {
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype count = std::min<qsizetype>(Room() / charSize, text.size() - done);
            if (count > 0 && done + count < text.size() && text.at(done + count - 1).isHighSurrogate())
                --count;
            if (count == 0) {
                StartContinue();
                FData.AppendU8(wide ? HighByteFlag : 0);
                continue;
            }
            const QStringView piece = text.mid(done, count);
            if (wide)
                FData.AppendUtf16(piece);
            else
                FData.AppendLatin1(piece);
            done += count;
        }
    }

    qsizetype Room() const { return TBiffStream::MaxRecordData - FData.Size(); }

    void StartContinue()
    {
        Flush();
        FContinuing = true;
    }

    void Flush()
    {
        FStream.AppendRecord(FContinuing ? ContinueRecord : SstRecord, FData);
        FData.Clear();
    }

    TBiffStream& FStream;
    TByteBuffer FData;
    bool FContinuing = false;
};

int StringsPerBucket(qsizetype stringCount)
{
    const int needed = int((stringCount + MaxBuckets - 1) / MaxBuckets);
    return std::max(MinStringsPerBucket, needed);
}

void WriteExtSst(TBiffStream& stream, int stringsPerBucket, const QVector<TBucketStart>& buckets)
{
    TByteBuffer data;
    data.AppendU16(quint16(stringsPerBucket));
    for (const TBucketStart& bucket : buckets) {
        data.AppendU32(bucket.StreamOffset);
        data.AppendU16(bucket.RecordOffset);
        data.AppendU16(0);
    }
    stream.AppendRecord(ExtSstRecord, data);
}

} // namespace

quint32 TSharedStringTable::Add(const QString& text)
{
    ++FUses;
    const auto found = FIndexes.constFind(text);
    if (found != FIndexes.constEnd())
        return found.value();
    const quint32 index = quint32(FStrings.size());
    FStrings.append(text);
    FIndexes.insert(text, index);
    return index;
}

void TSharedStringTable::WriteTo(TBiffStream& stream) const
{
    const int perBucket = StringsPerBucket(FStrings.size());
    QVector<TBucketStart> buckets;
    TSstRecordFiller filler(stream);
    filler.BeginTable(FUses, quint32(FStrings.size()));
    for (qsizetype i = 0; i < FStrings.size(); ++i) {
        const TBucketStart start = filler.AppendString(FStrings.at(i));
        if (i % perBucket == 0)
            buckets.append(start);
    }
    filler.Finish();
    WriteExtSst(stream, perBucket, buckets);
}
