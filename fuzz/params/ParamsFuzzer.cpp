// Feeds arbitrary bytes to the parameter file reader. Every input must give a record, no
// record, or one of the reader's two errors; a record read must write back to a file that
// reads to the same record.
#include "core/params/ParamsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<core::params::ConnectionParams> record;
    try {
        record = core::params::ParamsFile::read(bytes);
    } catch (const std::runtime_error &e) {
        check(std::strcmp(e.what(), "Stream read error") == 0 || std::strcmp(e.what(), "Invalid stream format") == 0);
        return 0;
    }
    if (record) {
        core::params::ParamsFile::checkFits(*record);
        check(core::params::ParamsFile::read(core::params::ParamsFile::write(*record)) == record);
    }
    return 0;
}
