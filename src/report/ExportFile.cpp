/*
 * Writes a byte array to a path and turns each failure into a ReportError with the system's error
 * text. ExportFile::write refuses a directory and fills an existing FIFO or device in place
 * through writeInto. A regular or missing file goes to replace, which writes a temporary file
 * beside the target and renames it over. Both paths write through writeAll.
 */
#include "report/ExportFile.h"

#include "report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

[[noreturn]] void fail(const QString &path, int error)
{
    throw ReportError(QStringLiteral("The file \"%1\" could not be written: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A FIFO or a device cannot be replaced by a file without breaking whoever reads it.
void writeInto(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    const bool written = writeAll(fd, bytes);
    // errno is saved before close can change it; if close fails after a good write, close's own
    // errno is reported.
    const int error = errno;
    if (::close(fd) != 0 || !written)
        fail(path, written ? errno : error);
}

mode_t newFileMode()
{
    // umask can only be read by setting it, so it is set and restored at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Written beside the target and renamed over it only when every byte is on disk.
void replace(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // Following a symlink keeps the link itself and replaces the file it points to.
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QByteArray temporary = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
    // mkostemp fills in the XXXXXX within temporary, and rename and unlink then use that name.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    struct stat old = {};
    // An existing file keeps its permission bits; a new one gets the umask's bits, because
    // mkostemp creates the file as 0600.
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? old.st_mode & 07777 : newFileMode();
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // error holds the errno of the first step that failed, checked in order: writing, closing,
    // renaming.
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed || ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        if (written && closed)
            error = errno;
        ::unlink(temporary.constData());
        fail(path, error);
    }
}

} // namespace

void ExportFile::write(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        if (target.isDir())
            fail(path, EISDIR);
        writeInto(path, bytes);
        return;
    }
    replace(path, bytes);
}

} // namespace report
