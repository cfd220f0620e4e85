#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;

namespace widgets {

// The look both message windows share: fixed size, always on top, no caption-bar
// buttons, centred, the warning picture at the left and a bold word-wrapped text.
class MessageStrip
{
public:
    static void setUp(QDialog &dialog, const QString &caption, int width, int height);
    static QLabel *addIcon(QDialog &dialog);
    static QLabel *addText(QDialog &dialog);
    static QPushButton *addButton(QDialog &dialog, const QString &caption);
};

} // namespace widgets
