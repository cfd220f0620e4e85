/*
 * Builds the warning strip at 490 by 48 with one OK button that accepts, plus a single-shot
 * StopTimer that rejects when it fires; the timer is left stopped for the caller to set and start.
 */
#include "widgets/messages/TUyariMSG.h"

#include "widgets/messages/MessageStrip.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace widgets {

TUyariMSG::TUyariMSG(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUyariMSG"));
    MessageStrip::setUp(*this, QStringLiteral(" Warning."), 490, 48);
    IconImage = MessageStrip::addIcon(*this);
    OkLabel = MessageStrip::addText(*this);
    cxButton1 = MessageStrip::addButton(*this, QStringLiteral("OK"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setFocus();
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
    StopTimer = new QTimer(this);
    StopTimer->setObjectName(QStringLiteral("StopTimer"));
    StopTimer->setSingleShot(true);
    // A timeout ends exec with Rejected, which ShowWarningMsg reports as false, just as Esc does.
    connect(StopTimer, &QTimer::timeout, this, &QDialog::reject);
}

} // namespace widgets
