/*
 * Throttles event processing during long report work. step runs at most every 50 ms: it updates a
 * busy dialog's text, lets the windows repaint and throws ReportError once Cancel was pressed.
 * checkpoint and pageDone wrap it with row and page counts.
 */
#include "report/PreparingProgress.h"

#include "report/ReportError.h"

#include <QCoreApplication>

namespace report {

namespace {

constexpr int kEventsEveryMs = 50;
constexpr int kShowAfterMs = 700;

QString counted(int count, const QString &one, const QString &many)
{
    // For example, 1 gives "1 row done" and 3 gives "3 rows done".
    return QObject::tr("%1 %2 done").arg(count).arg(count == 1 ? one : many);
}

} // namespace

PreparingProgress::PreparingProgress(QWidget *parent, const QString &label)
    : m_label(label)
    , m_dialog(label, QObject::tr("Cancel"), 0, 0, parent)
{
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(kShowAfterMs);
    // With a 0 to 0 range, every setValue(0) reaches the maximum, so automatic reset and close
    // stay off to keep the dialog up.
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
}

void PreparingProgress::step(const QString &done)
{
    // The first step always looks at the events, so a Cancel pressed before the work
    // began is seen however short the work is.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    m_sinceEvents.start();
    m_dialog.setLabelText(m_label + QLatin1Char('\n') + done);
    m_dialog.setValue(0);
    QCoreApplication::processEvents();
    if (m_dialog.wasCanceled())
        throw ReportError(QObject::tr("The report was cancelled."));
}

ReportEngine::Checkpoint PreparingProgress::checkpoint()
{
    // The callback holds this, so it must not outlive this object.
    return [this](int rowsDone) { step(counted(rowsDone, QObject::tr("row"), QObject::tr("rows"))); };
}

std::function<void(int)> PreparingProgress::pageDone()
{
    return [this](int pagesDone) { step(counted(pagesDone, QObject::tr("page"), QObject::tr("pages"))); };
}

} // namespace report
