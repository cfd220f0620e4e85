#pragma once

namespace core::params {

// Seconds to wait for a database server to answer a connection: the environment variable
// VELMOR_CONNECT_TIMEOUT, else the QSettings value "Database/ConnectTimeout" of
// organisation "Velmor", else 15. Values below 1 count as 1.
int connectTimeoutSeconds();

} // namespace core::params
