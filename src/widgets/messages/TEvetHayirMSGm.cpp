/*
 * Builds the yes/no strip: 660 by 45, titled Choice, with the icon and the text, then Ok wired to
 * accept and Cancel to reject.
 */
#include "widgets/messages/TEvetHayirMSGm.h"

#include "widgets/messages/MessageStrip.h"

#include <QLabel>
#include <QPushButton>

namespace widgets {

TEvetHayirMSGm::TEvetHayirMSGm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEvetHayirMSGm"));
    MessageStrip::setUp(*this, QStringLiteral("Choice"), 660, 45);
    IconImage = MessageStrip::addIcon(*this);
    OkLabel = MessageStrip::addText(*this);
    SeccxButton = MessageStrip::addButton(*this, QStringLiteral("Ok"));
    SeccxButton->setObjectName(QStringLiteral("SeccxButton"));
    cxButton1 = MessageStrip::addButton(*this, QStringLiteral("Cancel"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    // Focus starts on Ok, and Ok is auto-default, so Enter accepts unless the operator moves to
    // Cancel.
    SeccxButton->setFocus();
    connect(SeccxButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace widgets
