/*
 * Gives both message dialogs one look. setUp fixes the title, flags, size and position and
 * installs a horizontal layout; the add functions then append icon, text and buttons to that
 * layout from left to right, so setUp must run first.
 */
#include "widgets/messages/MessageStrip.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace widgets {

void MessageStrip::setUp(QDialog &dialog, const QString &caption, int width, int height)
{
    dialog.setWindowTitle(caption);
    // CustomizeWindowHint with only the title hint leaves out the minimise, maximise and close
    // buttons; WindowStaysOnTopHint keeps the strip above other windows.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    dialog.setModal(true);
    dialog.setFixedSize(width, height);
    auto *layout = new QHBoxLayout(&dialog);
    layout->setContentsMargins(4, 2, 4, 2);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
}

QLabel *MessageStrip::addIcon(QDialog &dialog)
{
    auto *icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("IconImage"));
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    dialog.layout()->addWidget(icon);
    return icon;
}

QLabel *MessageStrip::addText(QDialog &dialog)
{
    auto *text = new QLabel(&dialog);
    text->setObjectName(QStringLiteral("OkLabel"));
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    text->setWordWrap(true);
    // Long texts are cut at the lower edge; the window keeps its size.
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // A stretch of 1 gives the text all the spare width; the cast relies on the QHBoxLayout that
    // setUp installed.
    static_cast<QHBoxLayout *>(dialog.layout())->addWidget(text, 1);
    return text;
}

QPushButton *MessageStrip::addButton(QDialog &dialog, const QString &caption)
{
    auto *button = new QPushButton(caption, &dialog);
    // Auto-default lets the focused button respond to Enter.
    button->setAutoDefault(true);
    dialog.layout()->addWidget(button);
    return button;
}

} // namespace widgets
