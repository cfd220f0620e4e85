#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace core {

// Cuts the weight field out of an indicator message the way the station display takes it:
// "." and "," become the locale's decimal separator, positions count from 1, and only a
// cut that reads as a number is shown.
class WeightCutter
{
public:
    explicit WeightCutter(QChar decimalSeparator);

    // The user's locale separator.
    static QChar localeDecimalSeparator();

    QChar decimalSeparator() const { return m_separator; }

    // Writes the cut into weight and tells whether the display takes it; weight holds
    // garbage when it does not.
    bool cut(QStringView packet, int copyFrom, int copyLength, QString &weight) const;
    bool cut(QLatin1StringView packet, int copyFrom, int copyLength, QString &weight) const;

    // What follows the weight field, shown to master users; empty when the message is shorter.
    static QStringView ignoredText(QStringView packet, int copyFrom, int copyLength);
    static QLatin1StringView ignoredText(QLatin1StringView packet, int copyFrom, int copyLength);

    // A floating-point number under this separator: blanks around it, optional sign and
    // exponent, no thousands separators.
    bool isNumber(QStringView text) const;

private:
    template<typename View>
    bool cutView(View packet, int copyFrom, int copyLength, QString &weight) const;

    QChar m_separator;
};

} // namespace core
