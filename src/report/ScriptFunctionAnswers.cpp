/*
 * Database-free answers for DayBetween and boolean conversion; both accept texts as well as typed
 * values. toDateTime brings texts, dates and date-times to one form before days are counted.
 */
#include "report/ScriptFunctionAnswers.h"

#include "report/ReportError.h"

#include <QDateTime>

namespace report {

namespace {

QDateTime toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Day-first texts with seconds, then with minutes, then date only are tried before ISO
        // 8601; a date-only text comes out at midnight.
        for (const QString &pattern : {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("dd.MM.yyyy HH:mm"),
                                       QStringLiteral("dd.MM.yyyy")}) {
            const QDateTime parsed = QDateTime::fromString(text, pattern);
            if (parsed.isValid())
                return parsed;
        }
        return QDateTime::fromString(text, Qt::ISODate);
    }
    // A date counts from the start of its day; other types go through QVariant and come out
    // invalid when they do not convert.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

} // namespace

qint64 ScriptFunctionAnswers::dayBetween(const QVariant &date1, const QVariant &date2)
{
    const QDateTime first = toDateTime(date1);
    const QDateTime second = toDateTime(date2);
    if (!first.isValid() || !second.isValid())
        throw ReportError(QStringLiteral("DayBetween needs two dates, not \"%1\" and \"%2\"")
                              .arg(date1.toString(), date2.toString()));
    constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
    // The absolute difference is truncated to whole days, so two values 36 hours apart give 1 in
    // either order.
    return std::abs(first.msecsTo(second)) / kMsecsPerDay;
}

bool ScriptFunctionAnswers::toBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toUpper();
        // "TRUE", "E" and "Y" count as true, and so does any text reading as a nonzero number, so
        // " 2.5 " is true while "H", "0" and unparsable text are false.
        return text == QLatin1String("TRUE") || text == QLatin1String("E") || text == QLatin1String("Y") ||
            (text.toDouble() != 0);
    }
    return value.toBool();
}

} // namespace report
