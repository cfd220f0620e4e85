/*
 * Static helpers that find a grid row by value in its DataSet and turn that row into a view index
 * through the GridModel. They then act only through QTest mouse and key events on the view's
 * viewport or editor, so the grid's own event handling does the work. offered and choose read the
 * look-up dialog's list model instead of a data set. Each check is a gtest assertion, and a failed
 * one returns only from the helper, so a caller needs ASSERT_NO_FATAL_FAILURE to stop its test
 * there.
 */
#include "GridDriver.h"

#include "db/DataSet.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace support {

// Scans only the records the data set has already loaded, unlike pickRow, which calls fetchAll.
// The key is compared as an int and the first match wins. The data-set row is then turned into the
// model index of the named field. No match gives an invalid index.
QModelIndex GridDriver::cellOf(widgets::DataGrid *grid, const char *keyField, int key, const char *field)
{
    db::DataSet &rows = *grid->dataSet();
    widgets::GridModel *model = grid->gridModel();
    const int keyIndex = rows.fieldIndex(QString::fromLatin1(keyField));
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.valueAt(row, keyIndex).toInt() == key)
            return model->indexOfSourceRow(row, model->columnOfField(QString::fromLatin1(field)));
    return {};
}

void GridDriver::clickCell(widgets::DataGrid *grid, const QModelIndex &cell)
{
    // The view is scrolled to the cell first because visualRect of a cell outside the viewport
    // lies off screen, and the click would miss it.
    widgets::GridBandedTableView *view = grid->bandedTableView();
    ASSERT_TRUE(cell.isValid());
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// The delegate computes the button rectangles from the cell's rectangle and its column. `button`
// counts from 0, and ASSERT_GT fails when the column draws fewer buttons. The view is not scrolled
// here, so the cell must already be visible.
void GridDriver::clickCellButton(widgets::DataGrid *grid, const QModelIndex &cell, int button)
{
    widgets::GridBandedTableView *view = grid->bandedTableView();
    const QList<QRect> buttons =
        view->gridDelegate()->buttonRects(view->visualRect(cell), grid->gridModel()->column(cell.column()));
    ASSERT_GT(buttons.size(), button);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttons.at(button).center());
}

void GridDriver::press(widgets::DataGrid *grid, widgets::GridNavigator::Button button)
{
    QTest::mouseClick(grid->navigator()->button(button), Qt::LeftButton);
}

// An editor only counts when it is a QLineEdit that has focus inside this view's viewport. The
// short 200 ms wait comes first so that F2 is not sent when a click has already opened the editor.
// Only after that is F2 pressed, with up to 5 s to wait.
void GridDriver::typeIntoCurrentCell(widgets::DataGrid *grid, const QString &text)
{
    widgets::GridBandedTableView *view = grid->bandedTableView();
    const auto openEditor = [view] {
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return line && view->viewport()->isAncestorOf(line) ? line : nullptr;
    };
    // A click that starts a row, and F2, open the editor on a later turn of the event loop.
    const auto waitForEditor = [&](int milliseconds) {
        QTest::qWaitFor([&] { return openEditor() != nullptr; }, milliseconds);
        return openEditor();
    };
    QLineEdit *editor = waitForEditor(200);
    if (!editor) {
        QTest::keyClick(view, Qt::Key_F2);
        editor = waitForEditor(5000);
    }
    ASSERT_NE(editor, nullptr);
    // Select-all followed by Delete clears the old text, so the typed text replaces it instead of
    // being added to it.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the edit on its next turn of the event loop.
    QCoreApplication::processEvents();
}

void GridDriver::pickRow(widgets::DataGrid *grid, const char *field, const QString &text, bool doubleClick)
{
    db::DataSet *rows = grid->dataSet();
    // fetchAll is needed because a row beyond the loaded records could not be found otherwise. The
    // first row whose text matches is taken.
    rows->fetchAll();
    const int fieldIndex = rows->fieldIndex(QString::fromLatin1(field));
    int found = -1;
    for (int row = 0; row < rows->recordCount() && found < 0; ++row)
        if (rows->valueAt(row, fieldIndex).toString() == text)
            found = row;
    ASSERT_GE(found, 0) << text.toStdString();
    widgets::GridTableView *view = grid->tableView();
    widgets::GridModel *model = grid->gridModel();
    int column = model->columnOfField(QString::fromLatin1(field));
    // When the field is not a column, or is hidden, the last model column is clicked instead: with
    // 6 columns that is column 5.
    if (column < 0 || view->isColumnHidden(column))
        column = int(model->columns().size()) - 1;
    const QModelIndex index = model->indexOfSourceRow(found, column);
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    ASSERT_TRUE(cell.isValid()) << text.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // Checks that the click moved the data set's current record to the found row before Enter or
    // the double-click acts on it.
    ASSERT_EQ(rows->recNo(), found) << text.toStdString();
    if (doubleClick)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    else
        QTest::keyClick(view, Qt::Key_Return);
}

QStringList GridDriver::offered(QWidget *lookup, const char *field)
{
    // Anything other than the look-up dialog yields a one-entry list naming its class. A
    // comparison then fails and shows what was open, instead of crashing.
    auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(lookup);
    if (!dialog)
        return {QStringLiteral("<not the look-up dialog: %1>").arg(lookup->metaObject()->className())};
    widgets::GridModel *list = dialog->AramadxDBGridDBTableView1()->gridModel();
    const int column = list->columnOfField(QString::fromLatin1(field));
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->index(row, column).data().toString();
    return texts;
}

void GridDriver::choose(QWidget *lookup, const char *field, const QString &text)
{
    auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(lookup);
    ASSERT_NE(dialog, nullptr) << lookup->metaObject()->className();
    widgets::GridTableView *list = dialog->AramadxDBGridDBTableView1();
    const int column = list->gridModel()->columnOfField(QString::fromLatin1(field));
    // The position in offered's list is used directly as the model row, because offered reads the
    // same model's rows in order.
    const int row = int(offered(lookup, field).indexOf(text));
    if (row < 0) {
        // cxButton2 is clicked before FAIL, since FAIL only returns from this helper and the
        // dialog would otherwise stay open.
        dialog->cxButton2()->click();
        FAIL() << "not offered: " << text.toStdString();
    }
    list->setCurrentIndex(list->gridModel()->index(row, column));
    QTest::keyClick(list, Qt::Key_Return);
}

} // namespace support
