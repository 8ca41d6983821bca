/*
 * Wraps one byte stream in a compound document built in memory. PlanSectors fixes where the
 * stream, directory, FAT and DIFAT sectors fall. Build then appends the header, the stream padded
 * to whole sectors, the directory sector, the FAT from BuildFat and the DIFAT sectors, in that
 * order, so each sector's number is its place after the header. Every part except the stream fills
 * whole 512-byte sectors, so padding is needed only once.
 */
#include "export/CompoundFile.h"

#include "core/AppErrors.h"
#include "export/ByteBuffer.h"

#include <QVector>

namespace {

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

constexpr quint32 EntriesPerSector = TCompoundFileWriter::SectorSize / 4;
constexpr quint32 HeaderDifatSlots = 109;
// The last entry of a DIFAT sector links to the next DIFAT sector.
constexpr quint32 FatNumbersPerDifatSector = EntriesPerSector - 1;
constexpr int DirectoryEntrySize = 128;

quint32 CeilDiv(quint64 value, quint32 divisor)
{
    return quint32((value + divisor - 1) / divisor);
}

// Where every sector of the file goes, in file order after the header.
struct TSectorLayout {
    quint32 StreamSectors = 0;
    quint32 DirectorySector = 0;
    quint32 FirstFatSector = 0;
    quint32 FatSectors = 0;
    quint32 FirstDifatSector = 0;
    quint32 DifatSectors = 0;

    // The 1 is the single directory sector; the header is not a numbered sector.
    quint32 Total() const { return StreamSectors + 1 + FatSectors + DifatSectors; }
};

// The FAT must describe every sector including its own and the DIFAT's, so its size is found by
// growing it until it covers the whole file.
TSectorLayout PlanSectors(qsizetype streamSize)
{
    TSectorLayout layout;
    layout.StreamSectors = CeilDiv(quint64(streamSize), TCompoundFileWriter::SectorSize);
    for (;;) {
        // For a 10000-byte stream, 20 stream sectors plus the directory make 21, which needs 1 FAT
        // sector. With that sector the total is 22, still 1 FAT sector, so the loop stops, with
        // the directory at sector 20 and the FAT at 21.
        const quint32 fatNeeded = CeilDiv(layout.Total(), EntriesPerSector);
        // The header names the first 109 FAT sectors, and each DIFAT sector names 127 more.
        const quint32 difatNeeded = fatNeeded > HeaderDifatSlots
                                        ? CeilDiv(fatNeeded - HeaderDifatSlots, FatNumbersPerDifatSector)
                                        : 0;
        if (fatNeeded == layout.FatSectors && difatNeeded == layout.DifatSectors)
            break;
        layout.FatSectors = fatNeeded;
        layout.DifatSectors = difatNeeded;
    }
    layout.DirectorySector = layout.StreamSectors;
    layout.FirstFatSector = layout.DirectorySector + 1;
    layout.FirstDifatSector = layout.FirstFatSector + layout.FatSectors;
    return layout;
}

QVector<quint32> BuildFat(const TSectorLayout& layout)
{
    // Entries past the last sector of the file stay free, filling out the last FAT sector.
    QVector<quint32> fat(qsizetype(layout.FatSectors) * EntriesPerSector, FreeSector);
    // The stream is one chain of consecutive sectors, each pointing at the next, with the last one
    // ending the chain.
    for (quint32 i = 0; i < layout.StreamSectors; ++i)
        fat[i] = i + 1 < layout.StreamSectors ? i + 1 : EndOfChain;
    fat[layout.DirectorySector] = EndOfChain;
    for (quint32 i = 0; i < layout.FatSectors; ++i)
        fat[layout.FirstFatSector + i] = FatSector;
    for (quint32 i = 0; i < layout.DifatSectors; ++i)
        fat[layout.FirstDifatSector + i] = DifatSector;
    return fat;
}

void AppendHeader(TByteBuffer& out, const TSectorLayout& layout)
{
    // The header is exactly one sector: 76 bytes of fields followed by 109 four-byte DIFAT slots.
    out.AppendBytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.AppendZeros(16);   // class id
    out.AppendU16(0x003E); // minor version
    out.AppendU16(0x0003); // major version 3: 512-byte sectors
    out.AppendU16(0xFFFE); // little-endian byte order mark
    out.AppendU16(9);      // sector size 2^9
    out.AppendU16(6);      // mini sector size 2^6
    out.AppendZeros(6);    // reserved
    out.AppendU32(0);      // directory sector count: always 0 in version 3
    out.AppendU32(layout.FatSectors);
    out.AppendU32(layout.DirectorySector);
    out.AppendU32(0); // transaction signature
    out.AppendU32(TCompoundFileWriter::MiniStreamCutoff);
    // Every stream is at least MiniStreamCutoff long, so there is no mini FAT: its start ends at
    // once and its count is 0.
    out.AppendU32(EndOfChain); // no mini FAT
    out.AppendU32(0);
    out.AppendU32(layout.DifatSectors > 0 ? layout.FirstDifatSector : EndOfChain);
    out.AppendU32(layout.DifatSectors);
    for (quint32 slot = 0; slot < HeaderDifatSlots; ++slot)
        out.AppendU32(slot < layout.FatSectors ? layout.FirstFatSector + slot : FreeSector);
}

void AppendDirectoryEntry(TByteBuffer& out, const QString& name, quint8 type, quint32 child,
                          quint32 startSector, quint32 size)
{
    const qsizetype start = out.Size();
    out.AppendUtf16(name);
    // The name area is 64 bytes, and the zeros after the name include its two-byte terminator, so
    // names must stay under 32 characters.
    out.AppendZeros(64 - 2 * name.size());
    out.AppendU16(quint16(2 * (name.size() + 1))); // name length in bytes with its terminator
    out.AppendU8(type);
    out.AppendU8(1);         // black: a tree of one node is trivially balanced
    out.AppendU32(NoStream); // left sibling
    out.AppendU32(NoStream); // right sibling
    out.AppendU32(child);
    out.AppendZeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    out.AppendU32(startSector);
    out.AppendU32(size);
    out.AppendU32(0); // high half of the size
    Q_ASSERT(out.Size() - start == DirectoryEntrySize);
}

void AppendUnusedDirectoryEntry(TByteBuffer& out)
{
    // Only the sibling and child links at offset 0x44 are set to NoStream; every other byte of the
    // unused entry is zero.
    out.AppendZeros(0x44);
    out.AppendU32(NoStream);
    out.AppendU32(NoStream);
    out.AppendU32(NoStream);
    out.AppendZeros(DirectoryEntrySize - 0x50);
}

void AppendDirectorySector(TByteBuffer& out, const QString& streamName, qsizetype streamSize)
{
    constexpr quint8 StreamObject = 2;
    constexpr quint8 RootObject = 5;
    // The root entry has no mini stream, hence no start sector and a size of 0. Its only child is
    // entry 1, the stream, which starts at sector 0 right after the header.
    AppendDirectoryEntry(out, QStringLiteral("Root Entry"), RootObject, 1, EndOfChain, 0);
    AppendDirectoryEntry(out, streamName, StreamObject, NoStream, 0, quint32(streamSize));
    // Two unused entries fill the directory sector out to four entries of 128 bytes.
    AppendUnusedDirectoryEntry(out);
    AppendUnusedDirectoryEntry(out);
}

void AppendDifatSectors(TByteBuffer& out, const TSectorLayout& layout)
{
    // FAT sector numbers beyond the header's 109 continue here in order. Unused slots are marked
    // free, and the last DIFAT sector ends the chain with EndOfChain.
    quint32 fatIndex = HeaderDifatSlots;
    for (quint32 d = 0; d < layout.DifatSectors; ++d) {
        for (quint32 slot = 0; slot < FatNumbersPerDifatSector; ++slot, ++fatIndex)
            out.AppendU32(fatIndex < layout.FatSectors ? layout.FirstFatSector + fatIndex : FreeSector);
        out.AppendU32(d + 1 < layout.DifatSectors ? layout.FirstDifatSector + d + 1 : EndOfChain);
    }
}

void PadToSector(TByteBuffer& out)
{
    const qsizetype rest = out.Size() % TCompoundFileWriter::SectorSize;
    if (rest != 0)
        out.AppendZeros(TCompoundFileWriter::SectorSize - rest);
}

} // namespace

QByteArray TCompoundFileWriter::Build(const QString& streamName, const QByteArray& stream)
{
    // A shorter stream would belong in the mini stream, which this writer never produces.
    if (stream.size() < MiniStreamCutoff)
        throw EAppError(
            QStringLiteral("A compound document stream needs at least %1 bytes.").arg(MiniStreamCutoff));
    if (quint64(stream.size()) > 0x7FFFFFFFull)
        throw EAppError(QStringLiteral("The file would exceed 2 GB."));
    Q_ASSERT(streamName.size() < 32);

    const TSectorLayout layout = PlanSectors(stream.size());
    TByteBuffer out;
    // The extra sector in the reserved size is the header.
    out.Bytes().reserve(qsizetype(layout.Total() + 1) * SectorSize);
    AppendHeader(out, layout);
    out.AppendBytes(stream);
    PadToSector(out);
    AppendDirectorySector(out, streamName, stream.size());
    for (quint32 entry : BuildFat(layout))
        out.AppendU32(entry);
    AppendDifatSectors(out, layout);
    Q_ASSERT(out.Size() == qsizetype(layout.Total() + 1) * SectorSize);
    return out.Bytes();
}
