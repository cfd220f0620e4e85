/*
 * Picks the connection timeout from the environment, then settings, then 15 seconds, with at least
 * 1.
 */
#include "core/params/ConnectTimeout.h"

#include <QSettings>

#include <algorithm>

namespace core::params {

namespace {
constexpr int kDefaultSeconds = 15;
} // namespace

int connectTimeoutSeconds()
{
    bool ok = false;
    // An unset or non-numeric variable leaves ok false and falls through to the settings.
    int seconds = qEnvironmentVariableIntValue("VELMOR_CONNECT_TIMEOUT", &ok);
    if (!ok) {
        const QSettings settings(QStringLiteral("Velmor"), QStringLiteral("Velmor"));
        seconds = settings.value(QStringLiteral("Database/ConnectTimeout"), kDefaultSeconds).toInt(&ok);
        if (!ok)
            seconds = kDefaultSeconds;
    }
    // Zero or negative values become 1.
    return std::max(seconds, 1);
}

} // namespace core::params
