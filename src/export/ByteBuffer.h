#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>

// A growing byte array written in little-endian order, the byte order of the .xls file formats.
class TByteBuffer {
public:
    void AppendU8(quint8 value) { FBytes.append(char(value)); }
    void AppendU16(quint16 value) { AppendLittleEndian(value); }
    void AppendU32(quint32 value) { AppendLittleEndian(value); }
    void AppendDouble(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        AppendLittleEndian(bits);
    }
    void AppendBytes(const QByteArray& bytes) { FBytes.append(bytes); }
    void AppendZeros(qsizetype count) { FBytes.append(count, '\0'); }
    // Two bytes per UTF-16 code unit.
    void AppendUtf16(QStringView text)
    {
        for (QChar c : text)
            AppendU16(c.unicode());
    }
    // One byte per character; every character must be below U+0100.
    void AppendLatin1(QStringView text) { FBytes.append(text.toLatin1()); }

    void PatchU32(qsizetype offset, quint32 value) { qToLittleEndian(value, FBytes.data() + offset); }

    qsizetype Size() const { return FBytes.size(); }
    const QByteArray& Bytes() const { return FBytes; }
    QByteArray& Bytes() { return FBytes; }
    void Clear() { FBytes.clear(); }

private:
    template <typename T> void AppendLittleEndian(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        FBytes.append(raw, sizeof(T));
    }

    QByteArray FBytes;
};
