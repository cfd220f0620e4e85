/*
 * Builds the record used without a parameter file; useEvent and configNo stay empty.
 */
#include "core/params/ConnectionParams.h"

#include "core/params/ServerPassword.h"

namespace core::params {

ConnectionParams ConnectionParams::builtIn()
{
    ConnectionParams params;
    params.serverName = QStringLiteral("localhost");
    params.serverPath = QString::fromLatin1(kDefaultServerPath);
    params.userName = QStringLiteral("SYSDBA");
    // The password comes from serverPassword().
    params.password = serverPassword();
    return params;
}

} // namespace core::params
