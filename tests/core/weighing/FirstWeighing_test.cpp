#include "core/weighing/FirstWeighing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::weighing;

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));

StationChoices allChosen()
{
    return {QStringLiteral("Weighing Ticket"), QStringLiteral("TX 1234 AB"), QStringLiteral("Ivan"),
            QStringLiteral("Silo 1"),          QStringLiteral("2"),          QStringLiteral("1")};
}

struct Case
{
    const char *name;
    StationChoices choices;
    std::optional<double> standardTare;
    WeightReading weight;
    // Empty when the weighing goes ahead.
    QString refusal;
    int refusalMs;
    double weighing1;
    bool fromStandardTare;
};

StationChoices without(QString StationChoices::*member)
{
    StationChoices c = allChosen();
    c.*member = QString();
    return c;
}

StationChoices withoutTemplateAndCar()
{
    StationChoices c = allChosen();
    c.SQL01_REPORT_NAME.clear();
    c.GEN03_CAR_NO.clear();
    return c;
}

const WeightReading k14200 = WeightReading::delivered(QStringLiteral("  14200"));

} // namespace

TEST(FirstWeighing, ChecksInOrderThenTakesStandardTareOrLiveWeight)
{
    const std::vector<Case> cases = {
        {"template missing",
         without(&StationChoices::SQL01_REPORT_NAME),
         {},
         k14200,
         kReportNeedSelect,
         4000,
         0,
         false},
        {"vehicle missing", without(&StationChoices::GEN03_CAR_NO), {}, k14200, kCarNeedSelect, 4000, 0, false},
        {"driver missing", without(&StationChoices::GEN04_NAME), {}, k14200, kDriverNeedSelect, 4000, 0, false},
        {"store missing", without(&StationChoices::GEN05_NAME), {}, k14200, kStoreNeedSelect, 4000, 0, false},
        {"client company missing",
         without(&StationChoices::CAR01_KEY1),
         {},
         k14200,
         kMainCompanyNeedSelect,
         4000,
         0,
         false},
        {"main address missing",
         without(&StationChoices::CAR02_KEY),
         {},
         k14200,
         kMainCompanyNeedSelect,
         4000,
         0,
         false},
        {"template and vehicle missing: only the template is told",
         withoutTemplateAndCar(),
         {},
         k14200,
         kReportNeedSelect,
         4000,
         0,
         false},
        {"choices checked before the weight",
         without(&StationChoices::GEN05_NAME),
         {},
         WeightReading::nothingReceived(),
         kStoreNeedSelect,
         4000,
         0,
         false},
        {"standard tare 1500 whatever the display shows", allChosen(), 1500, k14200, {}, 0, 1500, true},
        {"standard tare without any packet", allChosen(), 1500, WeightReading::nothingReceived(), {}, 0, 1500, true},
        {"standard tare after a link failure",
         allChosen(),
         1500,
         WeightReading::linkFailed(QStringLiteral("COM1 gone")),
         {},
         0,
         1500,
         true},
        {"no standard tare: live weight", allChosen(), {}, k14200, {}, 0, 14200, false},
        {"standard tare 0: live weight", allChosen(), 0, k14200, {}, 0, 14200, false},
        {"negative standard tare: live weight", allChosen(), -20, k14200, {}, 0, 14200, false},
        {"signed weight with leading zeros",
         allChosen(),
         {},
         WeightReading::delivered(QStringLiteral("+0012.50")),
         {},
         0,
         12.5,
         false},
        {"a real zero from the indicator weighs",
         allChosen(),
         {},
         WeightReading::delivered(QStringLiteral("   0.0")),
         {},
         0,
         0,
         false},
        {"nothing received: the placeholder is no weight",
         allChosen(),
         {},
         WeightReading::nothingReceived(),
         kNoWeightYet,
         4000,
         0,
         false},
        {"link failed", allChosen(), 0, WeightReading::linkFailed(QStringLiteral("COM1 No such file or directory")),
         kScaleLinkFailed + QStringLiteral("COM1 No such file or directory"), 4000, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FirstWeighing result = firstWeighing(c.choices, c.standardTare, c.weight, kNow);
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(result.refused());
            EXPECT_EQ(result.refusal->text, c.refusal);
            EXPECT_EQ(result.refusal->milliseconds, c.refusalMs);
            continue;
        }
        ASSERT_FALSE(result.refused()) << result.refusal->text.toStdString();
        EXPECT_DOUBLE_EQ(result.MAL02_WEIGHING1, c.weighing1);
        EXPECT_EQ(result.fromStandardTare, c.fromStandardTare);
        EXPECT_EQ(result.MAL02_CR_DATE, kNow.date());
        EXPECT_EQ(result.MAL02_CR_TIME, kNow.time());
        EXPECT_EQ(result.MAL02_IO, 0);
        EXPECT_EQ(result.MAL02_ISPRINT, QStringLiteral("H"));
    }
}

TEST(WeightReading, OnlyADeliveredNumberHasAValue)
{
    const QLocale comma(QLocale::Bulgarian, QLocale::Bulgaria);
    EXPECT_EQ(WeightReading::delivered(QStringLiteral("0012,50")).value(comma), 12.5);
    EXPECT_EQ(WeightReading::delivered(QStringLiteral(" 9800 ")).value(QLocale::c()), 9800);
    EXPECT_FALSE(WeightReading::delivered(QStringLiteral("ERR")).value(QLocale::c()));
    EXPECT_FALSE(WeightReading::nothingReceived().value());
    EXPECT_FALSE(WeightReading::linkFailed(QStringLiteral("7000")).value());
    EXPECT_EQ(WeightReading::linkFailed(QStringLiteral("gone")).error(), QStringLiteral("gone"));
    EXPECT_TRUE(WeightReading::delivered(QStringLiteral("gone")).error().isEmpty());
}
