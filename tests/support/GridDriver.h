#pragma once

#include "widgets/grid/GridNavigator.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

class QWidget;

namespace widgets {
class DataGrid;
}

namespace support {

// Drives a data grid and the look-up dialog with the mouse and keys, as an operator does.
// Fixtures derive from it so that their tests call these by their short names.
class GridDriver
{
public:
    // The cell of the row whose key field holds `key`, as the grid shows it.
    static QModelIndex cellOf(widgets::DataGrid *grid, const char *keyField, int key, const char *field);
    static void clickCell(widgets::DataGrid *grid, const QModelIndex &cell);
    static void clickCellButton(widgets::DataGrid *grid, const QModelIndex &cell, int button);
    static void press(widgets::DataGrid *grid, widgets::GridNavigator::Button button);
    // Opens the current cell's editor with F2 unless one is open, types and leaves it with Enter.
    static void typeIntoCurrentCell(widgets::DataGrid *grid, const QString &text);
    // Clicks the row whose field holds this text and presses Enter on it (or double-clicks
    // it), as the operator picks a list entry; a hidden field is clicked in the last column.
    static void pickRow(widgets::DataGrid *grid, const char *field, const QString &text, bool doubleClick = false);
    // The look-up dialog's offered texts of one field.
    static QStringList offered(QWidget *lookup, const char *field);
    // Chooses the look-up dialog's row whose field shows `text`, with Enter; a text not
    // offered gives the dialog up and fails the test instead of waiting.
    static void choose(QWidget *lookup, const char *field, const QString &text);
};

} // namespace support
