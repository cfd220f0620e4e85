#pragma once

#include "core/params/ConnectionParams.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace core::params {

// Reads and writes the binary parameter file XParams.dat. Text is stored as Latin-1;
// characters outside it are written as '?'. Errors throw std::runtime_error.
class ParamsFile
{
public:
    static constexpr const char *kFileName = "XParams.dat";

    // The first record of the file, or nothing when the file holds no record.
    static std::optional<ConnectionParams> read(const QByteArray &bytes);
    // A file of six fields and exactly this one record; values are cut to their widths.
    static QByteArray write(const ConnectionParams &params);

    static std::optional<ConnectionParams> load(const QString &path);
    // Replaces the file as a whole, so a failed write leaves the old file in place.
    static void save(const QString &path, const ConnectionParams &params);
};

} // namespace core::params
