/*
 * Shows a critical box titled with the application name; the text is a db::Error's own message
 * when the exception is one, and otherwise the what() text read in the local 8-bit encoding.
 */
#include "widgets/messages/DefaultErrorBox.h"

#include "db/Error.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

void ShowDefaultError(const std::exception &error, QWidget *parent)
{
    const auto *dbError = dynamic_cast<const db::Error *>(&error);
    const QString text = dbError ? dbError->message() : QString::fromLocal8Bit(error.what());
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

} // namespace widgets
