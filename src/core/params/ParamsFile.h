#pragma once

#include "core/params/ConnectionParams.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace core::params {

// Reads and writes the binary parameter file XParams.dat. Text is stored as Latin-1.
// Errors throw std::runtime_error.
class ParamsFile
{
public:
    static constexpr const char *kFileName = "XParams.dat";

    // The first record of the file, or nothing when the file holds no record.
    static std::optional<ConnectionParams> read(const QByteArray &bytes);
    // A file of six fields and exactly this one record; values are cut to their widths.
    static QByteArray write(const ConnectionParams &params);

    // Throws naming the first field that is too long or holds a letter outside Latin-1.
    static void checkFits(const ConnectionParams &params);

    // Reads only a regular file of a parameter file's size.
    static std::optional<ConnectionParams> load(const QString &path);
    // Refuses what does not fit (checkFits), then replaces the file as a whole, readable by
    // its owner only, so a failed write leaves the old file in place.
    static void save(const QString &path, const ConnectionParams &params);
};

} // namespace core::params
