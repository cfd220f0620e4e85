#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// A compound file (the structured storage of legacy Office documents) holding one stream
// under its root, in 512-byte sectors.
class CompoundFile
{
public:
    static QByteArray withStream(const QString &streamName, const QByteArray &stream);

    static constexpr int kSectorSize = 512;
    // Streams shorter than this would belong in the mini stream; they are padded instead.
    static constexpr int kMiniStreamCutoff = 4096;
};

} // namespace report
