#pragma once

#include <QStringList>

namespace soak {

// The command line of the soak and of each station process it starts. The password never
// goes on a command line: it travels in the environment.
struct SoakOptions
{
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    int stations = 8;
    int seconds = 60;
    // Station processes only: their station row, the range of the run's rows, a seed.
    bool worker = false;
    int station = 0;
    int firstStation = 0;
    int lastStation = 0;
    int userKey = 0;
    quint32 seed = 1;

    static inline const char *kPasswordVariable = "VELMOR_SOAK_PASSWORD";

    // Throws std::invalid_argument with the reason.
    static SoakOptions parse(const QStringList &arguments);
    QStringList workerArguments(int stationKey, quint32 workerSeed) const;
    QStringList connectionParams() const;
};

} // namespace soak
