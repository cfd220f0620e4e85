/*
 * Checks ParamsFile, which turns one ConnectionParams record into a little-endian binary file and
 * back. The file holds a header of "Ver", eight fixed bytes and a descriptor count, then
 * descriptors of width, type and zero-terminated name, then values in descriptor order. write and
 * read work on byte arrays and are checked against the hand-built kGolden. save and load add the
 * file itself: owner-only permissions, refusal of values the layout cannot hold, and refusal of
 * special or oversized files. FileBuilder assembles the edge-case files one piece at a time.
 */
#include "core/params/ParamsFile.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <stdexcept>

using core::params::ConnectionParams;
using core::params::ParamsFile;

namespace {

// A complete file written from the layout by hand: header, the six descriptors and one
// record (ServerName "localhost", ServerPath "/db/scale.fdb", UserName "SYSDBA",
// Password "secret", UseEvent "E", ConfigNo 7).
const QByteArray kGolden = QByteArray::fromHex("566572" // "Ver"
                                               "8fc2f5285c8ffe3f" // 1.91
                                               "06000000" // six descriptors
                                               "64000000"
                                               "0100"
                                               "0b00"
                                               "5365727665724e616d6500" // 100, text, "ServerName\0"
                                               "c8000000"
                                               "0100"
                                               "0b00"
                                               "53657276657250617468"
                                               "00" // 200, text, "ServerPath\0"
                                               "14000000"
                                               "0100"
                                               "0900"
                                               "557365724e616d6500" // 20, text, "UserName\0"
                                               "14000000"
                                               "0100"
                                               "0900"
                                               "50617373776f726400" // 20, text, "Password\0"
                                               "01000000"
                                               "0100"
                                               "0900"
                                               "5573654576656e7400" // 1, text, "UseEvent\0"
                                               "04000000"
                                               "0300"
                                               "0900"
                                               "436f6e6669674e6f00" // 4, integer, "ConfigNo\0"
                                               "01"
                                               "09000000"
                                               "6c6f63616c686f7374" // "localhost"
                                               "01"
                                               "0d000000"
                                               "2f64622f7363616c652e666462" // "/db/scale.fdb"
                                               "01"
                                               "06000000"
                                               "535953444241" // "SYSDBA"
                                               "01"
                                               "06000000"
                                               "736563726574" // "secret"
                                               "01"
                                               "01000000"
                                               "45" // "E"
                                               "01"
                                               "07000000"); // 7

// This is the record kGolden encodes, used both as what reading must give and as what writing
// starts from.
ConnectionParams goldenRecord()
{
    ConnectionParams p;
    p.serverName = "localhost";
    p.serverPath = "/db/scale.fdb";
    p.userName = "SYSDBA";
    p.password = "secret";
    p.useEvent = "E";
    p.configNo = 7;
    return p;
}

// Builds files for the edge cases, one descriptor and value at a time.
class FileBuilder
{
public:
    // Writes the same header as kGolden with the given count. The count is not tied to the
    // descriptors appended later, so truncated and mismatched files can be built.
    explicit FileBuilder(qint32 descriptorCount)
    {
        append([&](QDataStream &out) {
            out.writeRawData("Ver", 3);
            out.writeRawData("\x8f\xc2\xf5\x28\x5c\x8f\xfe\x3f", 8);
            out << descriptorCount;
        });
    }
    // The stored length is the name plus one NUL, as in kGolden, where "ServerName" has 10 letters
    // and a length of 11.
    FileBuilder &descriptor(const QByteArray &name, qint16 type = 1, qint32 size = 100)
    {
        return descriptorWithLength(name, type, size, quint16(name.size() + 1));
    }
    FileBuilder &descriptorWithLength(const QByteArray &name, qint16 type, qint32 size, quint16 length)
    {
        return append([&](QDataStream &out) {
            out << size << type << length;
            // The name is padded with NULs or cut to exactly length bytes. For example, 254 'x'
            // with length 255 stores the letters and one NUL, and a length of 256 can be written
            // because the field is a quint16.
            const QByteArray stored = (name + QByteArray(length, '\0')).left(length);
            out.writeRawData(stored.constData(), int(stored.size()));
        });
    }
    FileBuilder &text(const QByteArray &value)
    {
        return append([&](QDataStream &out) {
            // A present text is flag 1, a qint32 byte count and the raw bytes, with no terminator.
            out << quint8(1) << qint32(value.size());
            out.writeRawData(value.constData(), int(value.size()));
        });
    }
    FileBuilder &nullText()
    {
        // A null text is the zero flag alone, with no count and no bytes after it.
        return append([](QDataStream &out) { out << quint8(0); });
    }
    FileBuilder &integer(std::optional<qint32> value)
    {
        // Unlike a text, an integer always carries its four value bytes, written as 0 when null;
        // this matches what NullValuesAreStoredAsFlagsAndZeros expects from the writer.
        return append([&](QDataStream &out) { out << quint8(value ? 1 : 0) << value.value_or(0); });
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // Each piece opens its own stream in append mode on m_bytes so pieces follow one another. The
    // byte order must be set every time because a new QDataStream starts big-endian.
    FileBuilder &append(const std::function<void(QDataStream &)> &write)
    {
        QDataStream out(&m_bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setByteOrder(QDataStream::LittleEndian);
        write(out);
        return *this;
    }

    QByteArray m_bytes;
};

// Uses the six descriptors of kGolden, in the same order and with the same widths, with no record
// after them.
FileBuilder sixFields()
{
    FileBuilder b(6);
    b.descriptor("ServerName", 1, 100)
        .descriptor("ServerPath", 1, 200)
        .descriptor("UserName", 1, 20)
        .descriptor("Password", 1, 20)
        .descriptor("UseEvent", 1, 1)
        .descriptor("ConfigNo", 3, 4);
    return b;
}

// Fills a ConnectionParams by aggregate order: server name, server path, user name, password,
// event, config number.
ConnectionParams record(QString name, QString path, QString user, QString password, QString event,
                        std::optional<qint32> config)
{
    return {name, path, user, password, event, config};
}

} // namespace

TEST(ParamsFile, WritesTheGoldenFile)
{
    // write must give kGolden byte for byte; comparing spaced hex shows where a mismatch starts.
    EXPECT_EQ(ParamsFile::write(goldenRecord()).toHex(' '), kGolden.toHex(' '));
}

TEST(ParamsFile, ReadsTheGoldenFileAndWritesItBackUnchanged)
{
    const std::optional<ConnectionParams> read = ParamsFile::read(kGolden);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, goldenRecord());
    // Writing what was read must reproduce the input bytes, not just an equal record.
    EXPECT_EQ(ParamsFile::write(*read), kGolden);
}

TEST(ParamsFile, RoundTripsRecords)
{
    const QString latin1Path = QString::fromLatin1("C:\\Veri\\Kantar\xc7\xfd.fdb");
    // The records cover all texts empty with a null config, a path with Latin-1 letters beyond
    // ASCII, zero and negative config numbers, and every text at its full width with the largest
    // qint32.
    const std::vector<ConnectionParams> records = {
        record("", "", "", "", "", std::nullopt),
        record("db-host", latin1Path, "OPER", "pa ss", "H", 0),
        record("localhost", "/x.fdb", "SYSDBA", "", "", -5),
        record(QString(100, 'n'), QString(200, 'p'), QString(20, 'u'), QString(20, 'w'), "E", 2147483647),
    };
    for (const ConnectionParams &r : records) {
        SCOPED_TRACE(r.serverPath.toStdString());
        const QByteArray bytes = ParamsFile::write(r);
        const std::optional<ConnectionParams> back = ParamsFile::read(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, r);
        // Writing the read-back record must give the same bytes as the first write, so nothing
        // drifts across repeated round trips.
        EXPECT_EQ(ParamsFile::write(*back), bytes);
    }
}

TEST(ParamsFile, NullValuesAreStoredAsFlagsAndZeros)
{
    // The 131 bytes break down as follows. The header is 3 + 8 + 4 = 15. Each descriptor is 8
    // fixed bytes plus its name and NUL, so 6 × 8 + 11 + 11 + 9 + 9 + 9 + 9 = 106. The record is
    // five 1-byte flags plus 5 for ConfigNo.
    const QByteArray bytes = ParamsFile::write(record("", "", "", "", "", std::nullopt));
    // Five empty texts are one zero flag each; a null ConfigNo still carries its four bytes.
    EXPECT_EQ(bytes.right(10).toHex(), QByteArray("00000000000000000000"));
    // Header 15 bytes, descriptors 106, record 10.
    EXPECT_EQ(bytes.size(), 131);
}

TEST(ParamsFile, WritingCutsValuesToTheirWidths)
{
    // write cuts each text to its descriptor width (100, 200, 20, 20, 1), so "EH" reads back as
    // "E". save, by contrast, refuses such values, as SaveRefusesWhatTheLayoutCannotHold checks.
    const ConnectionParams longValues =
        record(QString(150, 'n'), QString(250, 'p'), QString(30, 'u'), QString(25, 'w'), "EH", 1);
    const std::optional<ConnectionParams> back = ParamsFile::read(ParamsFile::write(longValues));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record(QString(100, 'n'), QString(200, 'p'), QString(20, 'u'), QString(20, 'w'), "E", 1));
}

// The file is built when the case runs; an empty expected means read must return no record rather
// than throw.
struct ReadCase
{
    const char *name;
    std::function<QByteArray()> file;
    std::optional<ConnectionParams> expected;
};

TEST(ParamsFile, ReadsTheLayoutsItMeets)
{
    const std::vector<ReadCase> cases = {
        {"older file with four fields",
         [] {
             // Fields the file lacks read back as empty texts and a null config number.
             FileBuilder b(4);
             b.descriptor("ServerName", 1, 100)
                 .descriptor("ServerPath", 1, 200)
                 .descriptor("UserName", 1, 20)
                 .descriptor("Password", 1, 20);
             return b.text("srv").text("/a.fdb").text("SYSDBA").text("pw").bytes();
         },
         record("srv", "/a.fdb", "SYSDBA", "pw", "", std::nullopt)},
        {"two records: the first is used",
         [] {
             // Only the first record counts; the second is left unread.
             FileBuilder b = sixFields();
             b.text("first").text("/1.fdb").text("U1").text("P1").text("E").integer(1);
             return b.text("second").text("/2.fdb").text("U2").text("P2").text("H").integer(2).bytes();
         },
         record("first", "/1.fdb", "U1", "P1", "E", 1)},
        {"names matched ignoring case, in any order",
         [] {
             // Names match without regard to case, and values follow the order of the descriptors,
             // not the order of the record's fields.
             FileBuilder b(3);
             b.descriptor("CONFIGNO", 3, 4).descriptor("serverpath", 1, 200).descriptor("sErVeRnAmE", 1, 100);
             return b.integer(12).text("/p.fdb").text("host").bytes();
         },
         record("host", "/p.fdb", "", "", "", 12)},
        {"unknown descriptors are skipped with their values",
         [] {
             // The values under Extra, Port and Stamp are read past and dropped, so only
             // ServerName reaches the record.
             FileBuilder b(4);
             b.descriptor("Extra", 1, 50)
                 .descriptor("ServerName", 1, 100)
                 .descriptor("Port", 3, 4)
                 .descriptor("Stamp", 11, 8);
             return b.text("skip me").text("host").integer(3050).integer(-1).integer(-1).bytes();
         },
         record("host", "", "", "", "", std::nullopt)},
        {"null values",
         [] {
             // A null flag reads as an empty text or a null config number in whichever field it
             // appears.
             return sixFields()
                 .nullText()
                 .text("/p.fdb")
                 .nullText()
                 .nullText()
                 .nullText()
                 .integer(std::nullopt)
                 .bytes();
         },
         record("", "/p.fdb", "", "", "", std::nullopt)},
        {"values longer than their field are cut",
         [] {
             // Reading also cuts values to the same widths, so 130 'n' become 100 and "EE" becomes
             // "E".
             FileBuilder b = sixFields();
             b.text(QByteArray(130, 'n')).text(QByteArray(201, 'p')).text(QByteArray(21, 'u'));
             return b.text(QByteArray(40, 'w')).text("EE").integer(4).bytes();
         },
         record(QString(100, 'n'), QString(200, 'p'), QString(20, 'u'), QString(20, 'w'), "E", 4)},
        {"a name of the longest length is accepted",
         [] {
             // A stored name of 254 letters plus a NUL, length 255, is accepted. Its value "v"
             // belongs to an unknown field and is dropped, leaving only UserName.
             FileBuilder b(2);
             b.descriptorWithLength(QByteArray(254, 'x'), 1, 10, 255).descriptor("UserName", 1, 20);
             return b.text("v").text("ME").bytes();
         },
         record("", "", "ME", "", "", std::nullopt)},
        {"no record", [] { return sixFields().bytes(); }, std::nullopt},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // std::optional equality also checks that read returned nothing in the "no record" case.
        EXPECT_EQ(ParamsFile::read(c.file()), c.expected);
    }
}

struct BadCase
{
    const char *name;
    std::function<QByteArray()> file;
    const char *message;
};

TEST(ParamsFile, RejectsMalformedFiles)
{
    // "Invalid stream format" is expected where the bytes break the layout's rules: a name length
    // of 256, a wrong header, ServerName stored as an integer, ConfigNo stored as text or not 4
    // bytes wide, or a flag of 2. "Stream read error" is expected where the bytes run out: a cut
    // descriptor or record, an empty file, or a text count far beyond the single byte that
    // follows.
    const std::vector<BadCase> cases = {
        {"name length above 255",
         [] { return FileBuilder(1).descriptorWithLength(QByteArray(255, 'x'), 1, 10, 256).bytes(); },
         "Invalid stream format"},
        {"no Ver header", [] { return QByteArray("Xer") + kGolden.mid(3); }, "Invalid stream format"},
        {"cut inside a descriptor", [] { return kGolden.left(40); }, "Stream read error"},
        {"cut inside the record", [] { return kGolden.left(kGolden.size() - 3); }, "Stream read error"},
        {"text count beyond the end", [] { return sixFields().bytes() + QByteArray::fromHex("01ffffff7f41"); },
         "Stream read error"},
        {"empty file", [] { return QByteArray(); }, "Stream read error"},
        {"server name stored as an integer",
         [] { return FileBuilder(2).descriptor("ServerName", 3, 4).descriptor("ServerPath", 1, 200).bytes(); },
         "Invalid stream format"},
        {"config number stored as text", [] { return FileBuilder(1).descriptor("ConfigNo", 1, 10).bytes(); },
         "Invalid stream format"},
        {"config number of the wrong size", [] { return FileBuilder(1).descriptor("configno", 3, 2).bytes(); },
         "Invalid stream format"},
        {"flag byte neither 0 nor 1",
         [] { return sixFields().bytes() + QByteArray::fromHex("0209000000") + "localhost"; }, "Invalid stream format"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // read's result is dropped, and any normal return fails the case. An exception other than
        // std::runtime_error would escape and fail the whole test.
        try {
            ParamsFile::read(c.file());
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The saved file must equal kGolden byte for byte, and loading a missing path must throw.
TEST(ParamsFile, SavesAndLoadsAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(ParamsFile::kFileName);
    ParamsFile::save(path, goldenRecord());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kGolden);
    EXPECT_EQ(ParamsFile::load(path), goldenRecord());
    EXPECT_THROW(ParamsFile::load(dir.filePath("missing.dat")), std::runtime_error);
}

TEST(ParamsFile, SavedFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(ParamsFile::kFileName);
    // Two rounds are run because the permissions must be 0600 both when save creates the file and
    // when it replaces an existing one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new file" : "replaced file");
        ParamsFile::save(path, goldenRecord());
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Masking with 0777 compares only the permission bits, not the file type bits.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST(ParamsFile, SaveRefusesWhatTheLayoutCannotHold)
{
    struct Case
    {
        const char *name;
        std::function<void(ConnectionParams &)> change;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"path over 200", [](ConnectionParams &p) { p.serverPath = QString(201, 'p'); },
         "ServerPath is 201 characters long; the file holds at most 200."},
        {"password over 20", [](ConnectionParams &p) { p.password = QString(21, 'w'); },
         "Password is 21 characters long; the file holds at most 20."},
        {"server name over 100", [](ConnectionParams &p) { p.serverName = QString(101, 'n'); },
         "ServerName is 101 characters long; the file holds at most 100."},
        {"letter outside Latin-1", [](ConnectionParams &p) { p.serverPath = QStringLiteral("/data/\u015eube.fdb"); },
         "ServerPath holds \"\u015e\", which the file cannot store: it takes Latin-1 letters only."},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(ParamsFile::kFileName);
    // A good file is saved first so the check at the end of each round can show that a refused
    // save left it as it was.
    ParamsFile::save(path, goldenRecord());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionParams p = goldenRecord();
        c.change(p);
        try {
            ParamsFile::save(path, p);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            // Messages name the field, its length and the width the file allows. For a letter
            // outside Latin-1, the message names the letter instead.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(ParamsFile::load(path), goldenRecord());
    }
    // Latin-1 letters beyond ASCII and the full widths are stored.
    ConnectionParams wide = goldenRecord();
    // "/data/café/" is 11 characters, so with 189 more the path is exactly 200, the widest
    // ServerPath allowed. The password likewise fills all 20 of its places with a Latin-1 letter
    // beyond ASCII.
    wide.serverPath = QStringLiteral("/data/caf\u00e9/") + QString(189, 'p');
    wide.password = QString(20, QChar(0xE9));
    ParamsFile::save(path, wide);
    EXPECT_EQ(ParamsFile::load(path), wide);
}

TEST(ParamsFile, LoadsOnlyARegularFileOfSaneSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = dir.filePath("zeros.dat");
    ASSERT_TRUE(QFile::link("/dev/zero", zeros));
    const QString big = dir.filePath("big.dat");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kGolden + QByteArray(1024 * 1024, '\0'));
    }
    const QString linked = dir.filePath("linked.dat");
    ParamsFile::save(dir.filePath("real.dat"), goldenRecord());
    ASSERT_TRUE(QFile::link(dir.filePath("real.dat"), linked));

    // Each of these must throw rather than be read: a FIFO, a link to /dev/zero, a file a megabyte
    // longer than kGolden, and the directory itself.
    for (const QString &path : {fifo, zeros, big, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(ParamsFile::load(path), std::runtime_error);
    }
    // A link to a regular file is read as the file.
    EXPECT_EQ(ParamsFile::load(linked), goldenRecord());
}
