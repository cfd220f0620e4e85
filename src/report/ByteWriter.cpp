/*
 * Appends integers and doubles to a growing byte buffer in little-endian order; patch32 overwrites
 * four bytes that were already written.
 */
#include "report/ByteWriter.h"

#include <QtEndian>

#include <cstring>

namespace report {

void ByteWriter::u16(quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    m_bytes.append(b, 2);
}

void ByteWriter::u32(quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    m_bytes.append(b, 4);
}

void ByteWriter::f64(double value)
{
    quint64 bits = 0;
    // The double's bits are copied into an integer so they can be byte-swapped as one value.
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    m_bytes.append(b, 8);
}

void ByteWriter::patch32(qsizetype at, quint32 value)
{
    // Needs at + 4 <= size().
    qToLittleEndian(value, m_bytes.data() + at);
}

} // namespace report
