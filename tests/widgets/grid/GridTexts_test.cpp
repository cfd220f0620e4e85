/*
 * Checks that TurkceGrid replaces entries in the grid's shared text table. Before it runs, a key
 * comes back unchanged apart from a dropped @ suffix; after it runs, each listed key gives its
 * replacement and unknown keys still pass through. It also checks that turkceGridTexts names no
 * key twice, and it resets the table at both ends so other tests see the defaults.
 */
#include "widgets/grid/GridTexts.h"
#include "widgets/grid/TurkceGrid.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace widgets;

namespace {

TEST(GridTextsTest, TurkceGridReplacesTheGridTextsOnce)
{
    GridTexts::reset();
    EXPECT_EQ(gridText("Delete record?"), "Delete record?");
    EXPECT_EQ(gridText("AND@filterbox"), "AND");
    TurkceGrid();
    const struct
    {
        const char *key;
        const char *shown;
    } cases[] = {{"<No data to display>", "<Няма Записи>"},
                 {"Delete record?", "Изтрии Запис ?"},
                 {"Sort Descending", "Azalan Sıralama"},
                 {"None@footer", "Yok"},
                 {"None@header", "None"},
                 {"AND@filterbox", "И"},
                 {"OR@filterdialog", "Или"},
                 {"<root>", ""},
                 {"is less than", " По Малко "},
                 {"Group Footers", "Заглавна Група "},
                 {"Some text nobody replaces", "Some text nobody replaces"}};
    // None@footer is replaced while None@header is not and only loses its suffix, so the same text
    // under different suffixes forms separate keys.
    for (const auto &c : cases)
        EXPECT_EQ(gridText(QString::fromUtf8(c.key)), QString::fromUtf8(c.shown)) << c.key;
    // Every pair names its own grid text: no later pair silently overrides an earlier one.
    QSet<QString> keys;
    for (const auto &pair : turkceGridTexts()) {
        EXPECT_FALSE(keys.contains(pair.first)) << pair.first.toStdString();
        keys.insert(pair.first);
    }
    GridTexts::reset();
}

} // namespace
