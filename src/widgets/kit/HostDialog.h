#pragma once

#include <QDialog>

namespace widgets::kit {

// The modal frame around a window a caller shows as a dialog. Closing the frame asks the
// window first, so the window may refuse as it would inside the main window.
class HostDialog : public QDialog
{
    Q_OBJECT
public:
    HostDialog(QWidget *window, QWidget *caller);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_window;
};

} // namespace widgets::kit
