/*
 * Turns a field value into display text, either plainly by its type or by the format's number or
 * date pattern.
 */
#include "report/DisplayFormat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace report {

namespace {

QString plainText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    // Up to 15 significant digits, so 0.1 shows as "0.1" rather than with trailing binary noise.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        // Dates of DATE columns arrive as midnight; they read better without the time.
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return value.toString();
    }
}

QString numberText(double number, const DisplayFormat &f)
{
    // Example: -1234567.891 with 2 decimals, "," and "." gives digits "1234567.89", grouped as
    // "1.234.567" plus ",89", then "-1.234.567,89".
    const QString digits = QString::number(std::fabs(number), 'f', f.decimals);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? digits : digits.left(dot);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += f.thousandSeparator;
        grouped += whole.at(i);
    }
    if (dot >= 0)
        grouped += f.decimalSeparator + digits.mid(dot + 1);
    // The minus is dropped when rounding leaves only zeros: -0.004 with 2 decimals shows "0,00".
    const bool negative = number < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + grouped : grouped;
}

} // namespace

QString DisplayFormat::format(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case Kind::None: return plainText(value);
    case Kind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Values that do not convert to a number fall back to their plain text.
        return ok ? numberText(number, *this) : plainText(value);
    }
    case Kind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return dt.toString(pattern);
        const QDate d = value.toDate();
        // A value that is only a date is formatted from its midnight so time parts of the pattern
        // show zeros.
        return d.isValid() ? d.startOfDay().toString(pattern) : plainText(value);
    }
    }
    // Reached only when kind holds a value outside the three enumerators.
    return plainText(value);
}

} // namespace report
