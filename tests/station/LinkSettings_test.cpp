/*
 * Checks station::linkSettingsFromRow. Each case inserts a GEN02_CONFIG row, opens it through
 * station::Weighing and compares the settings read from its ConfigTanimQuery field by field with
 * the expected values. The cases cover NULL columns, the port-kind letter, a missing station and a
 * row edited after opening.
 */
#include "StationFixture.h"

#include "db/DataSet.h"
#include "station/LinkSettingsFromRow.h"
#include "station/Weighing.h"

#include <gtest/gtest.h>

using namespace station::test;

namespace {

// The arguments follow the column order of the INSERT below, with from, length and period as int.
core::StationLinkSettings expected(const char *kind, const char *com, const char *baud, const char *begin,
                                   const char *end, int from, int length, const char *query, int period,
                                   const char *tcp)
{
    core::StationLinkSettings s;
    s.GEN02_ACTIVE_PORT = QString::fromLatin1(kind);
    s.GEN02_COM_PORTNO = QString::fromLatin1(com);
    s.GEN02_BAUT_RATE = QString::fromLatin1(baud);
    s.GEN02_BEGIN_PACKET = QString::fromLatin1(begin);
    s.GEN02_END_PACKET = QString::fromLatin1(end);
    s.GEN02_COPY_FROM = from;
    s.GEN02_COPY_LENGTH = length;
    s.GEN02_SEND_QUERY = QString::fromLatin1(query);
    s.GEN02_QUERY_TIME = period;
    s.GEN02_TCP_PORTNO = QString::fromLatin1(tcp);
    return s;
}

// Checks each field separately, so a failure names the field that differs, and compares isSerial
// as well.
void expectEqual(const core::StationLinkSettings &a, const core::StationLinkSettings &b)
{
    EXPECT_EQ(a.GEN02_ACTIVE_PORT, b.GEN02_ACTIVE_PORT);
    EXPECT_EQ(a.GEN02_COM_PORTNO, b.GEN02_COM_PORTNO);
    EXPECT_EQ(a.GEN02_BAUT_RATE, b.GEN02_BAUT_RATE);
    EXPECT_EQ(a.GEN02_BEGIN_PACKET, b.GEN02_BEGIN_PACKET);
    EXPECT_EQ(a.GEN02_END_PACKET, b.GEN02_END_PACKET);
    EXPECT_EQ(a.GEN02_COPY_FROM, b.GEN02_COPY_FROM);
    EXPECT_EQ(a.GEN02_COPY_LENGTH, b.GEN02_COPY_LENGTH);
    EXPECT_EQ(a.GEN02_SEND_QUERY, b.GEN02_SEND_QUERY);
    EXPECT_EQ(a.GEN02_QUERY_TIME, b.GEN02_QUERY_TIME);
    EXPECT_EQ(a.GEN02_TCP_PORTNO, b.GEN02_TCP_PORTNO);
    EXPECT_EQ(a.isSerial(), b.isSerial());
}

} // namespace

TEST(LinkSettingsFromRow, EachRowKindMapsToTheLinkSettings)
{
    auto db = support::TestDatabase::embedded();
    db::Transaction &tr = db->transaction();
    // Only an upper-case 'S' makes the settings serial, whatever the port text; 'T', 's' and NULL
    // give TCP. NULL text columns become empty strings and NULL numbers become 0, while the
    // integer TCP port 4001 reads back as the text "4001".
    const struct
    {
        const char *name;
        QString values;
        core::StationLinkSettings settings;
        bool serial;
    } cases[] = {
        {"serial with markers and a query",
         QStringLiteral("'S', 'COM3', '19200', '#2', '#3', 2, 7, 'P+#13', 500, NULL"),
         expected("S", "COM3", "19200", "#2", "#3", 2, 7, "P+#13", 500, ""), true},
        {"a device path and a word beginning with S",
         QStringLiteral("'S', '/dev/ttyUSB0', 'fast', '', '#13+#10', 7, 8, NULL, NULL, 4001"),
         expected("S", "/dev/ttyUSB0", "fast", "", "#13+#10", 7, 8, "", 0, "4001"), true},
        {"TCP", QStringLiteral("'T', 'COM1', '9600', NULL, '#13+#10', 7, 8, NULL, 0, 4001"),
         expected("T", "COM1", "9600", "", "#13+#10", 7, 8, "", 0, "4001"), false},
        {"lower-case s is TCP", QStringLiteral("'s', 'COM1', '9600', NULL, NULL, 1, 4, NULL, NULL, 4002"),
         expected("s", "COM1", "9600", "", "", 1, 4, "", 0, "4002"), false},
        {"everything empty is TCP without a port",
         QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"),
         expected("", "", "", "", "", 0, 0, "", 0, ""), false},
    };
    // Keys start at 11, one row per case, all in transaction tr. The Weighing objects use the same
    // transaction, so the rows are read without a commit.
    int key = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++key;
        exec(tr,
             QStringLiteral("INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_ACTIVE_PORT, GEN02_COM_PORTNO, "
                            "GEN02_BAUT_RATE, GEN02_BEGIN_PACKET, GEN02_END_PACKET, GEN02_COPY_FROM, "
                            "GEN02_COPY_LENGTH, GEN02_SEND_QUERY, GEN02_QUERY_TIME, GEN02_TCP_PORTNO) "
                            "VALUES (%1, %2)")
                 .arg(key)
                 .arg(c.values));
        station::Weighing weighing(tr, kUserKey);
        // openStation takes the key as text.
        weighing.openStation(QString::number(key));
        const core::StationLinkSettings settings = station::linkSettingsFromRow(weighing.ConfigTanimQuery());
        expectEqual(settings, c.settings);
        EXPECT_EQ(settings.isSerial(), c.serial);
    }
    // A key with no row yields default-constructed settings.
    station::Weighing none(tr, kUserKey);
    none.openStation(QStringLiteral("999"));
    expectEqual(station::linkSettingsFromRow(none.ConfigTanimQuery()), core::StationLinkSettings{});
}

TEST(LinkSettingsFromRow, AChangedRowGivesTheNewSettings)
{
    auto db = support::TestDatabase::embedded();
    // addMasterData supplies station 1, whose GEN02_COPY_FROM starts at 1.
    addMasterData(db->transaction());
    station::Weighing weighing(db->transaction(), kUserKey);
    weighing.openStation(QStringLiteral("1"));
    db::DataSet &row = weighing.ConfigTanimQuery();
    EXPECT_EQ(station::linkSettingsFromRow(row).GEN02_COPY_FROM, 1);
    row.edit();
    row.setValue(QStringLiteral("GEN02_COPY_FROM"), 7);
    row.setValue(QStringLiteral("GEN02_END_PACKET"), QStringLiteral("#3"));
    row.post();
    // The station is opened again after post, and the settings are read through the row reference
    // taken earlier, so they must show the posted values.
    weighing.openStation(QStringLiteral("1"));
    const core::StationLinkSettings settings = station::linkSettingsFromRow(row);
    EXPECT_EQ(settings.GEN02_COPY_FROM, 7);
    EXPECT_EQ(settings.GEN02_END_PACKET, QStringLiteral("#3"));
}
