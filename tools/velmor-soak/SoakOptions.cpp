/*
 * Builds SoakOptions from the command line for both the coordinator and the station processes, and
 * turns options back into arguments and connection parameters. parse walks the arguments and fills
 * defaults. workerArguments writes everything a station process needs except the password, which
 * the coordinator passes in the environment variable that parse reads. connectionParams hands the
 * user and password to the database connection.
 */
#include "SoakOptions.h"

#include "core/params/ServerPassword.h"

#include <stdexcept>

namespace soak {

namespace {

// Rejects text that is not an integer, and zero or negative values, naming the option in the
// message: "0" or "8x" both throw.
int positive(const QString &text, const char *option)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        throw std::invalid_argument(std::string(option) + " needs a positive number");
    return value;
}

} // namespace

SoakOptions SoakOptions::parse(const QStringList &arguments)
{
    SoakOptions o;
    bool passwordGiven = false;
    // Starts at 1 because the first entry is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // next consumes the following argument by advancing i, so the loop does not read it again
        // as an option. An option given last with no value throws.
        const auto next = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(a.toStdString() + " needs a value");
            return arguments.at(++i);
        };
        if (a == QLatin1String("--database"))
            o.database = next();
        else if (a == QLatin1String("--stations"))
            o.stations = positive(next(), "--stations");
        else if (a == QLatin1String("--seconds"))
            o.seconds = positive(next(), "--seconds");
        else if (a == QLatin1String("--user"))
            o.user = next();
        else if (a == QLatin1String("--password")) {
            o.password = next();
            passwordGiven = true;
        } else if (a == QLatin1String("--worker"))
            o.worker = true;
        else if (a == QLatin1String("--station"))
            o.station = positive(next(), "--station");
        else if (a == QLatin1String("--range")) {
            // "--range 5-12" splits into "5" and "12". Any other number of dashes, or a missing
            // side, fails here or in positive.
            const QStringList range = next().split(u'-');
            if (range.size() != 2)
                throw std::invalid_argument("--range needs FIRST-LAST");
            o.firstStation = positive(range.at(0), "--range");
            o.lastStation = positive(range.at(1), "--range");
        } else if (a == QLatin1String("--user-key"))
            o.userKey = positive(next(), "--user-key");
        else if (a == QLatin1String("--seed"))
            o.seed = quint32(positive(next(), "--seed"));
        else
            throw std::invalid_argument("unknown argument " + a.toStdString());
    }
    if (o.database.isEmpty())
        throw std::invalid_argument("--database SERVER:PATH is needed");
    // Without --password, the environment variable set by the coordinator is used if present, else
    // core::params::serverPassword().
    if (!passwordGiven)
        o.password = qEnvironmentVariableIsSet(kPasswordVariable) ? qEnvironmentVariable(kPasswordVariable)
                                                                  : core::params::serverPassword();
    return o;
}

// The station gets its own row key, the whole row range and the seed chosen by the caller. The
// range lets it complete trucks first weighed at any station of the run.
QStringList SoakOptions::workerArguments(int stationKey, quint32 workerSeed) const
{
    return {QStringLiteral("--worker"),
            QStringLiteral("--database"),
            database,
            QStringLiteral("--user"),
            user,
            QStringLiteral("--seconds"),
            QString::number(seconds),
            QStringLiteral("--station"),
            QString::number(stationKey),
            QStringLiteral("--range"),
            QStringLiteral("%1-%2").arg(firstStation).arg(lastStation),
            QStringLiteral("--user-key"),
            QString::number(userKey),
            QStringLiteral("--seed"),
            QString::number(workerSeed)};
}

// Name=value parameters that db::Database receives together with the path.
QStringList SoakOptions::connectionParams() const
{
    return {QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
            QStringLiteral("lc_ctype=UNICODE_FSS")};
}

} // namespace soak
