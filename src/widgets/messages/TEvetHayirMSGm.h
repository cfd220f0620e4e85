#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace widgets {

// The yes/no question: a picture, the question, "Ok" and "Cancel".
class TEvetHayirMSGm : public QDialog
{
    Q_OBJECT
public:
    explicit TEvetHayirMSGm(QWidget *parent = nullptr);

    QLabel *IconImage;
    QLabel *OkLabel;
    QPushButton *SeccxButton;
    QPushButton *cxButton1;
};

} // namespace widgets
