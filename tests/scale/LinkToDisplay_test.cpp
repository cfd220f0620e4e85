/*
 * Wires a TCP scale link to a weight display the way the station window does, then feeds two
 * indicator blocks over a local socket. It checks that the display ends with the link's weight,
 * ignore text and receive count.
 */
#include "scale/ScaleLink.h"
#include "support/QStringPrinter.h"
#include "widgets/WeightDisplay.h"

#include <QLabel>
#include <QLocale>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The station window wires the link to the display this way; the display must end up
// showing exactly what the link took.
TEST(LinkToDisplay, DisplayShowsWhatTheLinkTakes)
{
    // The C locale keeps the decimal separator fixed; the default is put back at the end.
    QLocale::setDefault(QLocale::c());
    core::StationLinkSettings settings;
    settings.GEN02_ACTIVE_PORT = QStringLiteral("T");
    settings.GEN02_TCP_PORTNO = QStringLiteral("0");
    // Copying 8 characters from position 7 of "ST,GS,+0024360 kg" gives "+0024360", and " kg" is
    // left as the ignore text.
    settings.GEN02_COPY_FROM = 7;
    settings.GEN02_COPY_LENGTH = 8;
    scale::ScaleLink link(settings);
    widgets::WeightDisplay display;
    display.setMasterUser(true);
    QObject::connect(&link, &scale::ScaleLink::weightChanged, &display, &widgets::WeightDisplay::setWeightText);
    QObject::connect(&link, &scale::ScaleLink::ignoreTextChanged, &display, &widgets::WeightDisplay::setIgnoreText);
    QObject::connect(&link, &scale::ScaleLink::reciveCountChanged, &display, &widgets::WeightDisplay::setReciveCount);
    link.start();

    QTcpSocket indicator;
    // Connects to the port the link reports, since the settings ask for port 0.
    indicator.connectToHost(QHostAddress::LocalHost, link.tcpPort());
    ASSERT_TRUE(indicator.waitForConnected(3000));
    for (const QByteArray &block : {QByteArray("ST,GS,+0024360 kg"), QByteArray("OL,GS,-------- kg")}) {
        const int before = link.ReciveCount();
        indicator.write(block);
        indicator.flush();
        // Waiting for the count to move before the next block makes the two blocks count one at a
        // time, so the count ends at 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.ReciveCount() != before; }, 3000));
    }
    EXPECT_EQ(display.weightText(), QStringLiteral("+0024360")) << "the overload message leaves the last weight";
    EXPECT_EQ(display.ignoreLabel()->text(), QStringLiteral(" kg"));
    EXPECT_EQ(display.reciveCountLabel()->text(), QStringLiteral("2"));
    QLocale::setDefault(QLocale::system());
}

} // namespace
