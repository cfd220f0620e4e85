#pragma once

#include "core/params/ConnectionParams.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class TDModule;

// The connection settings. Whatever way it closes, the program ends; a changed record
// is written by "Update" and takes effect at the next start.
class TServerForm : public QDialog
{
    Q_OBJECT
public:
    // How the server list shows the empty server name, which selects the embedded engine.
    static inline const QString kEmbeddedServer = QStringLiteral("(embedded)");

    explicit TServerForm(TDModule &module, QWidget *parent = nullptr);

    QLineEdit *ServerPathEdit;
    QToolButton *ServerPathButton;
    QComboBox *ServerNameCombo;
    QCheckBox *EventCheck;
    QLineEdit *ConfigNoEdit;
    QPlainTextEdit *MSGMemo;
    QPushButton *cxButton1;
    QPushButton *cxButton2;
    QPushButton *cxButton3;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ServerPathButtonClick();
    void cxButton1Click();
    void showRecord();
    void markEdited();

    TDModule &m_module;
    core::params::ConnectionParams m_record;
    bool m_edited = false;
};

} // namespace app
