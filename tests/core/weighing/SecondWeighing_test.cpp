#include "core/weighing/FirstWeighing.h"
#include "core/weighing/SecondWeighing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::weighing;

namespace {

const QDate kCreated(2026, 3, 14);
const QTime kCreatedAt(7, 5, 0);
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));

OpenRecord openWith(double weighing1)
{
    return {weighing1, std::nullopt, kCreated, kCreatedAt};
}

WeightReading live(const char *text)
{
    return WeightReading::delivered(QString::fromLatin1(text));
}

enum class Dated { Now, AtCreation };

struct Case
{
    const char *name;
    std::optional<OpenRecord> record;
    WeightReading weight;
    // The standard tare of the vehicle the station row shows when asked.
    std::optional<double> cardTare;
    QString refusal;
    int refusalMs;
    double gross, tare;
    int io;
    Dated grossDated, tareDated;
    bool asksCardTare;
};

OpenRecord completed()
{
    OpenRecord r = openWith(14200);
    r.MAL02_BRUT_WEIGHT = 14200;
    return r;
}

OpenRecord withoutFirst()
{
    OpenRecord r = openWith(0);
    r.MAL02_WEIGHING1.reset();
    return r;
}

} // namespace

TEST(SecondWeighing, HeavierIsGrossWithItsDateAndTheDirection)
{
    using enum Dated;
    const std::vector<Case> cases = {
        {"standard tare 1500, second 9800, card vehicle with tare",
         openWith(1500),
         live("9800"),
         1500,
         {},
         0,
         9800,
         1500,
         1,
         Now,
         AtCreation,
         true},
        {"first 14200, second 5200",
         openWith(14200),
         live("5200"),
         std::nullopt,
         {},
         0,
         14200,
         5200,
         1,
         AtCreation,
         Now,
         false},
        {"first 5200, second 14200, card vehicle without tare",
         openWith(5200),
         live("14200"),
         std::nullopt,
         {},
         0,
         14200,
         5200,
         -1,
         Now,
         AtCreation,
         true},
        {"first 5200, second 14200, card vehicle with tare 0",
         openWith(5200),
         live("14200"),
         0,
         {},
         0,
         14200,
         5200,
         -1,
         Now,
         AtCreation,
         true},
        {"equal weighings: first is gross",
         openWith(7000),
         live("7000.0"),
         3000,
         {},
         0,
         7000,
         7000,
         1,
         AtCreation,
         Now,
         false},
        {"a real zero as second weighing",
         openWith(5200),
         live("0.0"),
         std::nullopt,
         {},
         0,
         5200,
         0,
         1,
         AtCreation,
         Now,
         false},
        {"no current record", std::nullopt, live("9800"), 1500, kIncorectOption, 2000, 0, 0, 0, Now, Now, false},
        {"record without first weighing", withoutFirst(), live("9800"), 1500, kIncorectOption, 2000, 0, 0, 0, Now, Now,
         false},
        {"completed record", completed(), live("9800"), 1500, kIncorectOption, 2000, 0, 0, 0, Now, Now, false},
        {"completed record told before a missing weight", completed(), WeightReading::nothingReceived(), 1500,
         kIncorectOption, 2000, 0, 0, 0, Now, Now, false},
        {"nothing received", openWith(5200), WeightReading::nothingReceived(), 1500, kNoWeightYet, 4000, 0, 0, 0, Now,
         Now, false},
        {"link failed", openWith(5200), WeightReading::linkFailed(QStringLiteral("4001 in use")), 1500,
         kScaleLinkFailed + QStringLiteral("4001 in use"), 4000, 0, 0, 0, Now, Now, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        const SecondWeighing result = secondWeighing(
            c.record, c.weight,
            [&] {
                asked = true;
                return c.cardTare;
            },
            kNow);
        EXPECT_EQ(asked, c.asksCardTare);
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(result.refused());
            EXPECT_EQ(result.refusal->text, c.refusal);
            EXPECT_EQ(result.refusal->milliseconds, c.refusalMs);
            continue;
        }
        ASSERT_FALSE(result.refused()) << result.refusal->text.toStdString();
        EXPECT_DOUBLE_EQ(result.MAL02_WEIGHING2, *c.weight.value());
        EXPECT_DOUBLE_EQ(result.MAL02_BRUT_WEIGHT, c.gross);
        EXPECT_DOUBLE_EQ(result.MAL02_TARA, c.tare);
        EXPECT_EQ(result.MAL02_IO, c.io);
        const auto dateOf = [](Dated d) { return d == Dated::Now ? kNow.date() : kCreated; };
        const auto timeOf = [](Dated d) { return d == Dated::Now ? kNow.time() : kCreatedAt; };
        EXPECT_EQ(result.MAL02_BRUT_WEIGHT_DATE, dateOf(c.grossDated));
        EXPECT_EQ(result.MAL02_BRUT_WEIGHT_TIME, timeOf(c.grossDated));
        EXPECT_EQ(result.MAL02_TARA_DATE, dateOf(c.tareDated));
        EXPECT_EQ(result.MAL02_TARA_TIME, timeOf(c.tareDated));
    }
}
