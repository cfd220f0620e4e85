#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace widgets {

// The timed warning: one strip with a picture, the text and "OK"; it closes itself when
// StopTimer fires.
class TUyariMSG : public QDialog
{
    Q_OBJECT
public:
    explicit TUyariMSG(QWidget *parent = nullptr);

    QLabel *IconImage;
    QLabel *OkLabel;
    QPushButton *cxButton1;
    QTimer *StopTimer;
};

} // namespace widgets
