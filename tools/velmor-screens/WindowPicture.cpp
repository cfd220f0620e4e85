/*
 * Writes a window's picture as a PNG file in a folder, naming the file from the window's key and
 * title.
 */
#include "WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString WindowPicture::fileName(const QString &key, const QString &caption)
{
    QString name;
    bool gap = false;
    // For example, key "12" and caption " Weigh  in / out " give "12-Weigh-in-out.png"; leading
    // and trailing gaps add no dash.
    for (const QChar c : caption.trimmed()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('.')) {
            if (gap && !name.isEmpty())
                name += QLatin1Char('-');
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return key + QLatin1Char('-') + name + QStringLiteral(".png");
}

QString WindowPicture::write(QWidget *window, const QString &key, const QString &folder)
{
    // Pending layouts and paints first, so the picture shows the filled window.
    QApplication::processEvents();
    // A second pass handles events that the first pass posted.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(fileName(key, window->windowTitle()));
    // An empty path tells the caller the picture was not saved.
    return window->grab().save(path, "PNG") ? path : QString();
}
