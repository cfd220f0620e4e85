#pragma once

#include <QByteArray>

namespace report {

// Little-endian binary output for the file formats written byte by byte (XLS, GIF).
class ByteWriter
{
public:
    void u8(quint8 value) { m_bytes.append(static_cast<char>(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void f64(double value);
    void bytes(const QByteArray &data) { m_bytes.append(data); }
    void zeros(qsizetype count) { m_bytes.append(count, '\0'); }
    // Overwrites four bytes written earlier, for offsets known only later.
    void patch32(qsizetype at, quint32 value);

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace report
