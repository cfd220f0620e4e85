/*
 * Turns one line of a station's output into the log: saved first and second weighings by key,
 * completions elsewhere, refusals, and any other line as a fault.
 */
#include "SoakLog.h"

namespace soak {

void SoakLog::add(const QString &line)
{
    // Fields are split on spaces. A FIRST line needs four fields, a SECOND six and an ELSEWHERE
    // three; any other count falls through to the last branch and is kept as a fault.
    const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
    if (f.isEmpty())
        return;
    const QString &kind = f.at(0);
    if (kind == QLatin1String("FIRST") && f.size() == 4) {
        const qint64 key = f.at(1).toLongLong();
        if (firsts.contains(key))
            faults << QStringLiteral("key %1 started twice").arg(key);
        // A repeated key is reported as a fault, but the later values still replace the earlier
        // ones in the hash.
        firsts.insert(key, f.at(2).toDouble());
        // The last field is in microseconds, so 2500 is stored as 2.5 ms.
        saveMs.push_back(f.at(3).toDouble() / 1000);
    } else if (kind == QLatin1String("SECOND") && f.size() == 6) {
        const qint64 key = f.at(1).toLongLong();
        if (seconds.contains(key))
            faults << QStringLiteral("key %1 completed twice").arg(key);
        seconds.insert(key, {f.at(2).toDouble(), f.at(3).toDouble(), f.at(4).toDouble()});
        saveMs.push_back(f.at(5).toDouble() / 1000);
    } else if (kind == QLatin1String("ELSEWHERE") && f.size() == 3) {
        elsewhere << f.at(1).toLongLong();
    } else if (kind == QLatin1String("REFUSED")) {
        // mid(8) drops "REFUSED " and keeps only the warning text.
        refusals << line.mid(8);
    } else {
        faults << line;
    }
}

} // namespace soak
