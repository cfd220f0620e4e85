/*
 * Picks the server administrator password in a fixed order: a non-empty environment variable, then
 * the stored setting, then the factory default.
 */
#include "core/params/ServerPassword.h"

#include <QSettings>

namespace core::params {

namespace {
// Firebird's own factory default for SYSDBA.
const char *const kFactoryDefault = "masterkey";
} // namespace

QString serverPassword()
{
    // An unset variable and one set to empty text both fall through to the settings.
    const QByteArray fromEnvironment = qgetenv("VELMOR_FB_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    const QSettings settings(QStringLiteral("Velmor"), QStringLiteral("Velmor"));
    return settings.value(QStringLiteral("Database/AdminPassword"), QString::fromLatin1(kFactoryDefault)).toString();
}

} // namespace core::params
