#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace core::weighing {

// The live weight at the moment of weighing, with where it came from: only a weight the
// indicator delivered may be stored; the display's placeholder is no weight.
class WeightReading
{
public:
    enum class Source { NothingReceived, Indicator, LinkFailed };

    static WeightReading nothingReceived() { return WeightReading(Source::NothingReceived, QString()); }
    static WeightReading delivered(const QString &text) { return WeightReading(Source::Indicator, text); }
    static WeightReading linkFailed(const QString &error) { return WeightReading(Source::LinkFailed, error); }

    Source source() const { return m_source; }
    bool isDelivered() const { return m_source == Source::Indicator; }
    // The delivered text as cut from the indicator's message.
    QString text() const { return isDelivered() ? m_text : QString(); }
    // The link's error text after a failure.
    QString error() const { return m_source == Source::LinkFailed ? m_text : QString(); }
    // The delivered text as a number under the locale the cut was made for.
    std::optional<double> value(const QLocale &locale = QLocale()) const;

private:
    WeightReading(Source source, const QString &text) : m_source(source), m_text(text) {}

    Source m_source;
    QString m_text;
};

} // namespace core::weighing
