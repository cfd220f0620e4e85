#include "core/files/TemplateFileName.h"

namespace core::files {

QString withTemplateExtension(const QString &path)
{
    const qsizetype nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file; it is no extension.
    const bool hasExtension = dot > nameStart;
    return (hasExtension ? path.left(dot) : path) + QStringLiteral(".fr4");
}

} // namespace core::files
