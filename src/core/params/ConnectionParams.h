#pragma once

#include <QString>

#include <optional>

namespace core::params {

// The connection parameter record kept in XParams.dat. An empty text is a null value.
struct ConnectionParams
{
    static constexpr int kServerNameWidth = 100;
    static constexpr int kServerPathWidth = 200;
    static constexpr int kUserNameWidth = 20;
    static constexpr int kPasswordWidth = 20;
    static constexpr int kUseEventWidth = 1;

    // How windows name the empty server name, which selects the embedded engine.
    static constexpr const char *kEmbeddedServerText = "(embedded)";

    // Where the built-in record expects the database on its server.
    static constexpr const char *kDefaultServerPath = "/var/lib/velmor/velmor.fdb";

    QString serverName;
    QString serverPath;
    QString userName;
    QString password;
    // "E": register for broadcast events.
    QString useEvent;
    // GEN02_KEY of this station's configuration row.
    std::optional<qint32> configNo;

    // The record used when there is no parameter file.
    static ConnectionParams builtIn();

    bool operator==(const ConnectionParams &) const = default;
};

} // namespace core::params
