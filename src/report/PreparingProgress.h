#pragma once

#include "report/ReportEngine.h"

#include <QElapsedTimer>
#include <QProgressDialog>

#include <functional>

namespace report {

// Keeps the program answering while a report is prepared or exported: the windows are
// repainted as rows and pages go by, and after a moment a dialog offers Cancel.
class PreparingProgress
{
public:
    PreparingProgress(QWidget *parent, const QString &label);

    // For ReportEngine::setCheckpoint and the exporters' pageDone; they throw
    // ReportError("The report was cancelled.") once Cancel was pressed.
    ReportEngine::Checkpoint checkpoint();
    std::function<void(int)> pageDone();

private:
    void step(const QString &done);

    QString m_label;
    QProgressDialog m_dialog;
    QElapsedTimer m_sinceEvents;
};

} // namespace report
