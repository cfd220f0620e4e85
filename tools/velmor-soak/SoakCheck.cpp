/*
 * Compares the weighing records stored for a range of stations against a soak log of the keys the
 * test saved and completed, returning one text per mismatch; an empty list means everything
 * agrees. Each row is checked for a repeated key and against log.firsts. Open rows must carry no
 * second weighing, tare or direction, while completed rows must match log.seconds, with net equal
 * to gross minus tare, a direction of 1 or -1, and all dates and times present. Logged keys
 * missing from the table, and keys in log.elsewhere with no logged completion, are reported
 * afterwards.
 */
#include "SoakCheck.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QSet>

#include <cmath>

namespace soak {

namespace {

bool same(double a, double b)
{
    // Weights within half a gram count as equal: 24360.0004 matches 24360, but 24360.001 does not.
    return std::abs(a - b) < 0.0005;
}

} // namespace

QStringList SoakCheck::run(db::Transaction &transaction, const SoakLog &log, int firstStation, int lastStation)
{
    QStringList faults;
    // Column indexes used below: 0 key, 1 first weighing, 2 second weighing, 3 gross, 4 tare, 5
    // net, 6 direction, 7–8 creation date and time, 9–12 gross and tare dates and times.
    db::Statement select(transaction,
                         QStringLiteral("SELECT MAL02_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2, "
                                        "MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_NET_WEIGHT, MAL02_IO, "
                                        "MAL02_CR_DATE, MAL02_CR_TIME, MAL02_BRUT_WEIGHT_DATE, "
                                        "MAL02_BRUT_WEIGHT_TIME, MAL02_TARA_DATE, MAL02_TARA_TIME "
                                        "FROM MAL02_IO_RECORDS WHERE GEN02_KEY BETWEEN :FIRST AND :LAST"));
    // BETWEEN includes both ends of the station range.
    select.setParameter(QStringLiteral("FIRST"), firstStation);
    select.setParameter(QStringLiteral("LAST"), lastStation);
    select.execute();
    QSet<qint64> seen;
    while (select.fetch()) {
        const qint64 key = select.value(0).toLongLong();
        const auto fault = [&](const QString &what) { faults << QStringLiteral("record %1: %2").arg(key).arg(what); };
        // A repeated key is still checked in full, so it may add further faults.
        if (seen.contains(key))
            fault(QStringLiteral("key twice"));
        seen.insert(key);
        if (!log.firsts.contains(key)) {
            fault(QStringLiteral("written but never logged as saved"));
            // Nothing was logged for this key, so no other field can be compared.
            continue;
        }
        if (!same(select.value(1).toDouble(), log.firsts.value(key)))
            fault(QStringLiteral("first weighing %1, logged %2")
                      .arg(select.value(1).toDouble())
                      .arg(log.firsts.value(key)));
        if (select.isNull(7) || select.isNull(8))
            fault(QStringLiteral("creation date or time missing"));
        // A missing gross weight marks the record as still open.
        const bool completed = !select.isNull(3);
        if (!completed) {
            if (log.seconds.contains(key))
                fault(QStringLiteral("logged as completed but open"));
            if (!select.isNull(2) || !select.isNull(4) || select.value(6).toInt() != 0)
                fault(QStringLiteral("half-written: open record with second weighing, tare or direction"));
            continue;
        }
        if (!log.seconds.contains(key)) {
            fault(QStringLiteral("completed but never logged as completed"));
            continue;
        }
        const SoakLog::Completion c = log.seconds.value(key);
        const double gross = select.value(3).toDouble();
        const double tare = select.value(4).toDouble();
        // The null check and the value comparison below both run, so one missing field can give
        // two faults.
        if (select.isNull(2) || select.isNull(4) || select.isNull(5))
            fault(QStringLiteral("half-written: second weighing, tare or net missing"));
        if (!same(select.value(2).toDouble(), c.weighing2) || !same(gross, c.gross) || !same(tare, c.tare))
            fault(QStringLiteral("stored %1/%2/%3, logged %4/%5/%6")
                      .arg(select.value(2).toDouble())
                      .arg(gross)
                      .arg(tare)
                      .arg(c.weighing2)
                      .arg(c.gross)
                      .arg(c.tare));
        if (gross < tare)
            fault(QStringLiteral("gross below tare"));
        // Gross 24360 and tare 14200 require a net within 0.0005 of 10160.
        if (!same(select.value(5).toDouble(), gross - tare))
            fault(QStringLiteral("net is not gross - tare"));
        if (select.value(6).toInt() != 1 && select.value(6).toInt() != -1)
            fault(QStringLiteral("direction %1").arg(select.value(6).toInt()));
        // One fault is added per missing column, so up to four identical texts can appear.
        for (int column = 9; column <= 12; ++column)
            if (select.isNull(column))
                fault(QStringLiteral("gross or tare date or time missing"));
    }
    select.close();
    // Keys logged as saved that never appeared among the selected rows.
    for (auto it = log.firsts.cbegin(); it != log.firsts.cend(); ++it)
        if (!seen.contains(it.key()))
            faults << QStringLiteral("record %1 logged as saved but missing").arg(it.key());
    // log.elsewhere holds keys refused because another station had completed them; each must
    // appear among the logged completions.
    for (const qint64 key : log.elsewhere)
        if (!log.seconds.contains(key))
            faults << QStringLiteral("record %1 refused as completed elsewhere, but no station completed it").arg(key);
    return faults;
}

} // namespace soak
