#pragma once

#include <QString>

namespace core::files {

// The name a report template is saved under: the chosen name with its extension replaced
// by ".fr4", or with ".fr4" added when it has none. Folders keep their dots.
QString withTemplateExtension(const QString &path);

} // namespace core::files
