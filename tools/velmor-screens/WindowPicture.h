#pragma once

#include <QString>

class QWidget;

// A window as the operator sees it, written as a PNG named after its menu key and caption.
class WindowPicture
{
public:
    // "KEY-caption.png" with every run of characters other than letters, digits and points
    // made one "-".
    static QString fileName(const QString &key, const QString &caption);
    // Lays the window out, draws it and writes it into folder; the file's path, or an empty
    // text when it could not be written.
    static QString write(QWidget *window, const QString &key, const QString &folder);
};
