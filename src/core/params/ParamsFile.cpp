/*
 * Reads and writes XParams.dat, all little-endian: a "Ver" tag, a version double and a count of
 * field descriptors (size, type, name), then one record of values in descriptor order. read()
 * parses every descriptor first, rejecting known names stored with the wrong type. It then reads
 * one value per descriptor, keeps known names and drops unknown ones. write() always emits the
 * five text fields and then ConfigNo. load() and save() add file checks around these, and save()
 * runs checkFits() first because write() would cut values silently.
 */
#include "core/params/ParamsFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::params {

namespace {

// Written by write(); read() skips it without checking.
constexpr double kFormatVersion = 1.91;
constexpr qint16 kTextType = 1;
constexpr qint16 kIntegerType = 3;
constexpr int kIntegerSize = 4;
// A longer name is treated as a format error, not read.
constexpr int kMaxNameLength = 255;
// Far above any file the program writes; a bigger one is not a parameter file.
constexpr qint64 kMaxFileSize = 64 * 1024;

struct TextField
{
    const char *name;
    int width;
    // The member pointer lets one table drive reading, writing and the fit checks.
    QString ConnectionParams::*member;
};

// Written in this order, followed by ConfigNo.
const std::array<TextField, 5> kTextFields = {{
    {"ServerName", ConnectionParams::kServerNameWidth, &ConnectionParams::serverName},
    {"ServerPath", ConnectionParams::kServerPathWidth, &ConnectionParams::serverPath},
    {"UserName", ConnectionParams::kUserNameWidth, &ConnectionParams::userName},
    {"Password", ConnectionParams::kPasswordWidth, &ConnectionParams::password},
    {"UseEvent", ConnectionParams::kUseEventWidth, &ConnectionParams::useEvent},
}};
constexpr const char *kConfigNoName = "ConfigNo";

struct Descriptor
{
    // For non-text types, the size is the byte count of every value; for text it is the width, and
    // read() uses each value's own length instead.
    qint32 size = 0;
    qint16 type = 0;
    QString name;
};

[[noreturn]] void failRead()
{
    throw std::runtime_error("Stream read error");
}

[[noreturn]] void failFormat()
{
    throw std::runtime_error("Invalid stream format");
}

QByteArray readBytes(QDataStream &in, qint64 count)
{
    // Checked against the remaining bytes before allocating, so a huge count in damaged data
    // throws instead of allocating.
    if (count < 0 || count > in.device()->bytesAvailable())
        failRead();
    QByteArray bytes(count, Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(count)) != count)
        failRead();
    return bytes;
}

template<typename T>
T readNumber(QDataStream &in)
{
    T value{};
    in >> value;
    // Short data sets a non-Ok status, which throws instead of returning a zero.
    if (in.status() != QDataStream::Ok)
        failRead();
    return value;
}

Descriptor readDescriptor(QDataStream &in)
{
    Descriptor d;
    d.size = readNumber<qint32>(in);
    d.type = readNumber<qint16>(in);
    // The written length includes the terminator, and the name is cut at the first NUL:
    // "ServerName\0" is 11 bytes and reads as "ServerName".
    const quint16 nameLength = readNumber<quint16>(in);
    if (nameLength > kMaxNameLength)
        failFormat();
    const QByteArray name = readBytes(in, nameLength);
    const qsizetype end = name.indexOf('\0');
    d.name = QString::fromLatin1(end < 0 ? name : name.left(end));
    return d;
}

// One stored value: for text the bytes (null when the flag is 0); for other types the
// fixed-size binary value, present even when the flag is 0.
struct Value
{
    bool present = false;
    QByteArray bytes;
};

Value readValue(QDataStream &in, const Descriptor &d)
{
    Value v;
    const quint8 flag = readNumber<quint8>(in);
    // Only 0 or 1 is valid.
    if (flag > 1)
        failFormat();
    v.present = flag == 1;
    if (d.type == kTextType) {
        if (v.present)
            v.bytes = readBytes(in, readNumber<qint32>(in));
    } else {
        // Non-text values always take d.size bytes, even when absent, so the stream stays aligned.
        v.bytes = readBytes(in, d.size);
    }
    return v;
}

// A known field stored as another type is damage, not an older layout: reading it as empty
// would quietly change where the program connects.
void checkKnownType(const Descriptor &d)
{
    for (const TextField &field : kTextFields) {
        // Names match case-insensitively, as in assign().
        if (d.name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0 && d.type != kTextType)
            failFormat();
    }
    if (d.name.compare(QLatin1String(kConfigNoName), Qt::CaseInsensitive) == 0 &&
        (d.type != kIntegerType || d.size != kIntegerSize))
        failFormat();
}

void assign(ConnectionParams &params, const Descriptor &d, const Value &v)
{
    // Absent values leave the default: an empty string or no configNo.
    if (!v.present)
        return;
    for (const TextField &field : kTextFields) {
        if (d.name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0) {
            // Stored text longer than the field's width is cut to it.
            params.*field.member = QString::fromLatin1(v.bytes.left(field.width));
            return;
        }
    }
    if (d.name.compare(QLatin1String(kConfigNoName), Qt::CaseInsensitive) == 0) {
        // Read from its own bytes; checkKnownType has ensured there are exactly four.
        QDataStream value(v.bytes);
        value.setByteOrder(QDataStream::LittleEndian);
        qint32 number = 0;
        value >> number;
        params.configNo = number;
    }
}

void writeDescriptor(QDataStream &out, qint32 size, qint16 type, const char *name)
{
    // The name is written with its NUL terminator, which the length counts.
    const QByteArray bytes = QByteArray(name) + '\0';
    out << size << type << quint16(bytes.size());
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

} // namespace

std::optional<ConnectionParams> ParamsFile::read(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);

    // Fewer than three bytes throws through readBytes.
    if (readBytes(in, 3) != "Ver")
        failFormat();
    readNumber<double>(in);
    const qint32 count = readNumber<qint32>(in);
    if (count < 0)
        failFormat();
    QList<Descriptor> descriptors;
    for (qint32 i = 0; i < count; ++i) {
        descriptors.append(readDescriptor(in));
        checkKnownType(descriptors.last());
    }

    // A file that ends right after the descriptors has no record; bytes after the first record are
    // ignored.
    if (in.atEnd())
        return std::nullopt;
    ConnectionParams params;
    for (const Descriptor &d : descriptors)
        assign(params, d, readValue(in, d));
    return params;
}

QByteArray ParamsFile::write(const ConnectionParams &params)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);

    out.writeRawData("Ver", 3);
    // The count is the five text fields plus ConfigNo.
    out << kFormatVersion << qint32(kTextFields.size() + 1);
    for (const TextField &field : kTextFields)
        writeDescriptor(out, field.width, kTextType, field.name);
    writeDescriptor(out, kIntegerSize, kIntegerType, kConfigNoName);

    for (const TextField &field : kTextFields) {
        // Empty text is written as absent; toLatin1 replaces characters outside Latin-1, which
        // save() prevents by calling checkFits() first.
        const QByteArray text = (params.*field.member).left(field.width).toLatin1();
        if (text.isEmpty()) {
            out << quint8(0);
        } else {
            out << quint8(1) << qint32(text.size());
            out.writeRawData(text.constData(), int(text.size()));
        }
    }
    // ConfigNo's four bytes are always written, 0 when absent, as readValue expects for a non-text
    // type.
    out << quint8(params.configNo ? 1 : 0) << qint32(params.configNo.value_or(0));
    return bytes;
}

void ParamsFile::checkFits(const ConnectionParams &params)
{
    for (const TextField &field : kTextFields) {
        const QString &value = params.*field.member;
        // The length is counted in QChar units against the field width.
        if (value.size() > field.width)
            throw std::runtime_error(QStringLiteral("%1 is %2 characters long; the file holds at most %3.")
                                         .arg(QLatin1String(field.name))
                                         .arg(value.size())
                                         .arg(field.width)
                                         .toStdString());
        for (const QChar c : value) {
            // Code points above 0xFF have no Latin-1 byte.
            if (c.unicode() > 0xFF)
                throw std::runtime_error(
                    QStringLiteral("%1 holds \"%2\", which the file cannot store: it takes Latin-1 letters only.")
                        .arg(QLatin1String(field.name), QString(c))
                        .toStdString());
        }
    }
}

std::optional<ConnectionParams> ParamsFile::load(const QString &path)
{
    // Non-blocking, so that a FIFO in the file's place cannot hold the start-up.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::strerror(errno));
    QFile file;
    // With AutoCloseHandle the QFile closes fd later; when open fails, it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw std::runtime_error(file.errorString().toStdString());
    }
    struct stat info = {};
    // fstat on the open descriptor checks the same file that is read, not the path again.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error("Not a regular file");
    if (info.st_size > kMaxFileSize)
        throw std::runtime_error("File too large");
    // Reading one byte past the limit catches a file that grew after fstat.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw std::runtime_error("File too large");
    // read() throws on damaged content.
    return read(bytes);
}

void ParamsFile::save(const QString &path, const ConnectionParams &params)
{
    // Checked first, because write() would silently cut or replace what does not fit.
    checkFits(params);
    QSaveFile file(path);
    // The file holds the database password: its owner alone may read it.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0 ||
        file.write(write(params)) < 0 || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace core::params
