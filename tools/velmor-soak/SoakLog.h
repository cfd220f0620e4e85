#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace soak {

// What the station processes reported as saved, and how long each save took.
class SoakLog
{
public:
    struct Completion
    {
        double weighing2 = 0;
        double gross = 0;
        double tare = 0;
    };

    void add(const QString &line);

    QHash<qint64, double> firsts;
    QHash<qint64, Completion> seconds;
    QList<qint64> elsewhere;
    QStringList refusals;
    // Faults seen in the lines themselves: errors, a key saved twice, unreadable lines.
    QStringList faults;
    std::vector<double> saveMs;
};

} // namespace soak
