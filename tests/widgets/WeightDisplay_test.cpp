/*
 * Checks the WeightDisplay labels: their starting text, pixel size, weight and colour; the
 * seven-segment font bundled as a resource; the setters for weight, receive count and the ignore
 * text; the ignore label that only a master user can see; the red weight on a port failure; and
 * the weight digits that shrink to fit a narrow window and grow back in a wide one.
 */
#include "widgets/WeightDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Reads the WindowText role, the colour the label paints its text with.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

TEST(WeightDisplay, StartsAsTheStationShowsIt)
{
    widgets::WeightDisplay display;
    const struct
    {
        QLabel *label;
        const char *name;
        const char *text;
        int pixels;
        bool bold;
        QColor colour;
    } cases[] = {
        {display.weightLabel(), "WeightLabel", "0.0", 64, true, QColor(0, 0, 128)},
        {display.ignoreLabel(), "IgnoreLabel", "*", 64, true, QColor(255, 0, 0)},
        {display.reciveCountLabel(), "ReciveCountLabel", "?", 20, false, QColor(160, 160, 164)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.label->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.label->text(), QLatin1String(c.text)) << c.name;
        EXPECT_EQ(c.label->font().pixelSize(), c.pixels) << c.name;
        EXPECT_EQ(c.label->font().bold(), c.bold) << c.name;
        EXPECT_EQ(textColour(c.label), c.colour) << c.name;
        // Every label must request the display's own family constant.
        EXPECT_EQ(c.label->font().family(), widgets::WeightDisplay::kFontFamily) << c.name;
    }
    // Only the receive-count label is checked for centred text.
    EXPECT_EQ(display.reciveCountLabel()->alignment(), Qt::AlignCenter);
}

TEST(WeightDisplay, DigitalFaceReachesTheSevenSegmentFont)
{
    widgets::WeightDisplay display;
    // Built into the program: no font package is needed on the machine.
    const QString family = QFontInfo(display.weightLabel()->font()).family();
    EXPECT_TRUE(family.startsWith(QLatin1String("DSEG7"))) << family.toStdString();
    QStringList built;
    for (const QString &face : QFontDatabase::families())
        if (face.startsWith(QLatin1String("DSEG7")))
            built << face;
    EXPECT_FALSE(built.isEmpty());
    // The ":/" prefix is Qt's resource system, so the font file is inside the program.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/fonts/DSEG7Classic-Bold.ttf")));
}

TEST(WeightDisplay, FollowsTheLink)
{
    widgets::WeightDisplay display;
    // The weight text comes back with its leading spaces intact.
    display.setWeightText(QStringLiteral("  24360"));
    display.setReciveCount(0);
    display.setIgnoreText(QStringLiteral("kg"));
    EXPECT_EQ(display.weightText(), QStringLiteral("  24360"));
    EXPECT_EQ(display.reciveCountLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(display.ignoreLabel()->text(), QStringLiteral("kg"));

    // isVisibleTo works without showing the window, because it checks visibility relative to the
    // display widget.
    EXPECT_FALSE(display.ignoreLabel()->isVisibleTo(&display)) << "hidden from plain users";
    display.setMasterUser(true);
    EXPECT_TRUE(display.ignoreLabel()->isVisibleTo(&display));
    display.setMasterUser(false);
    EXPECT_FALSE(display.ignoreLabel()->isVisibleTo(&display));

    display.setPortFailed(true);
    EXPECT_EQ(textColour(display.weightLabel()), QColor(255, 0, 0));
    display.setPortFailed(false);
    EXPECT_EQ(textColour(display.weightLabel()), QColor(0, 0, 128));
}

TEST(WeightDisplay, DigitsFitANarrowWindowAndGrowBackInAWideOne)
{
    widgets::WeightDisplay display;
    display.resize(900, 200);
    display.show();
    QLabel *label = display.weightLabel();
    // The text fits when its advance in the current font is no wider than the label's contents
    // rectangle.
    const auto fits = [label] {
        return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
    };
    display.setWeightText(QStringLiteral("1023880"));
    // Runs pending events so the layout and any font change happen before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(label->font().pixelSize(), widgets::WeightDisplay::kWeightPixels) << "room enough";
    EXPECT_TRUE(fits());

    display.resize(260, 200);
    QCoreApplication::processEvents();
    // In the narrow window the font shrinks, but never below kSmallestWeightPixels.
    EXPECT_LT(label->font().pixelSize(), widgets::WeightDisplay::kWeightPixels);
    EXPECT_GE(label->font().pixelSize(), widgets::WeightDisplay::kSmallestWeightPixels);
    EXPECT_TRUE(fits()) << "every digit in sight, none cut off";

    display.setWeightText(QStringLiteral("0.0"));
    // No events run before this check, so setWeightText itself restores the full size for a short
    // weight.
    EXPECT_EQ(label->font().pixelSize(), widgets::WeightDisplay::kWeightPixels) << "a short weight needs no shrinking";
    display.resize(900, 200);
    // After widening again, the long weight must come back at full size.
    display.setWeightText(QStringLiteral("1023880"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->font().pixelSize(), widgets::WeightDisplay::kWeightPixels);
}

} // namespace
