#pragma once

#include <QString>

namespace widgets {

// The grid's own texts, replaceable once at start. A text is named by its built-in
// English wording; where one wording means two things, the key carries the context
// after an "@" ("AND@filterbox", "None@footer").
class GridTexts
{
public:
    static QString text(const QString &key);
    static void setText(const QString &key, const QString &shown);
    // Back to the built-in wording, for tests.
    static void reset();
};

// Shorthand used all over the grid.
inline QString gridText(const QString &key)
{
    return GridTexts::text(key);
}

} // namespace widgets
