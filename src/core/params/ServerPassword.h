#pragma once

#include <QString>

namespace core::params {

// The database server's administrator password used where none is given (the built-in
// connection record, backups, test servers). A setting, never a literal in code paths:
// the environment variable VELMOR_FB_PASSWORD, else the QSettings value
// "Database/AdminPassword" of organisation "Velmor", else the server's factory default.
QString serverPassword();

} // namespace core::params
