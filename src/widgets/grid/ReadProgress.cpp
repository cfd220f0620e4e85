/*
 * Reads every remaining row through DataSet::fetchAll. After each batch, the callback writes the
 * running row count into a modal progress dialog and returns false once Cancel was pressed. The
 * dialog lives on this stack frame, and the callback captures it by reference.
 */
#include "widgets/grid/ReadProgress.h"

#include "db/DataSet.h"
#include "widgets/grid/GridTexts.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace widgets {

namespace {

constexpr int kShowAfterMs = 500;

} // namespace

bool ReadProgress::readAll(db::DataSet &dataSet, QWidget *parent)
{
    const QString label = gridText(QStringLiteral("Reading rows..."));
    // A 0..0 range makes the bar a busy indicator, so the row count is shown in the label text
    // instead.
    QProgressDialog dialog(label, gridText(QStringLiteral("Cancel")), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("readProgress"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(kShowAfterMs);
    // With a 0..0 range, each setValue(0) reaches the maximum, so auto-reset and auto-close would
    // reset and hide the dialog on every update.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    return dataSet.fetchAll([&dialog, &label](int rows) {
        dialog.setLabelText(label + QLatin1Char('\n') + QString::number(rows));
        dialog.setValue(0);
        // Lets the dialog repaint and register a Cancel click while the read continues.
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    });
}

} // namespace widgets
