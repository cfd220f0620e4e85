#include "report/PreparingProgress.h"

#include "report/ReportError.h"

#include <QCoreApplication>

namespace report {

namespace {

constexpr int kEventsEveryMs = 50;
constexpr int kShowAfterMs = 700;

} // namespace

PreparingProgress::PreparingProgress(QWidget *parent, const QString &label)
    : m_dialog(label, QObject::tr("Cancel"), 0, 0, parent)
{
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(kShowAfterMs);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    m_sinceEvents.start();
}

void PreparingProgress::step(int done)
{
    if (m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    m_sinceEvents.restart();
    m_dialog.setLabelText(m_dialog.labelText().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') +
                          QString::number(done));
    m_dialog.setValue(0);
    QCoreApplication::processEvents();
    if (m_dialog.wasCanceled())
        throw ReportError(QObject::tr("The report was cancelled."));
}

ReportEngine::Checkpoint PreparingProgress::checkpoint()
{
    return [this](int rowsDone) { step(rowsDone); };
}

std::function<void(int)> PreparingProgress::pageDone()
{
    return [this](int pagesDone) { step(pagesDone); };
}

} // namespace report
