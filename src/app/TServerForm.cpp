#include "app/TServerForm.h"

#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "core/params/ParamsFile.h"
#include "widgets/messages/DefaultErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

TServerForm::TServerForm(TDModule &module, QWidget *parent)
    : QDialog(parent), m_module(module), m_record(module.ParamMemData)
{
    setObjectName(QStringLiteral("TServerForm"));
    setWindowTitle(QStringLiteral("IB Server 1.1"));
    resize(560, 360);

    ServerPathEdit = new QLineEdit(this);
    ServerPathEdit->setObjectName(QStringLiteral("ServerPathEdit"));
    ServerPathEdit->setMaxLength(core::params::ConnectionParams::kServerPathWidth);
    ServerPathButton = new QToolButton(this);
    ServerPathButton->setObjectName(QStringLiteral("ServerPathButton"));
    ServerPathButton->setText(QStringLiteral("..."));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(ServerPathEdit, 1);
    pathRow->addWidget(ServerPathButton);

    ServerNameCombo = new QComboBox(this);
    ServerNameCombo->setObjectName(QStringLiteral("ServerNameCombo"));
    ServerNameCombo->setEditable(true);
    ServerNameCombo->addItems({QStringLiteral("localhost"), kEmbeddedServer});
    EventCheck = new QCheckBox(this);
    EventCheck->setObjectName(QStringLiteral("EventCheck"));
    ConfigNoEdit = new QLineEdit(this);
    ConfigNoEdit->setObjectName(QStringLiteral("ConfigNoEdit"));
    ConfigNoEdit->setValidator(new QIntValidator(ConfigNoEdit));

    auto *card = new QFormLayout;
    card->addRow(QStringLiteral("Server Path"), pathRow);
    card->addRow(QStringLiteral("Server Name"), ServerNameCombo);
    card->addRow(QStringLiteral("Event"), EventCheck);
    card->addRow(QStringLiteral("ConfigNo"), ConfigNoEdit);

    MSGMemo = new QPlainTextEdit(this);
    MSGMemo->setObjectName(QStringLiteral("MSGMemo"));
    MSGMemo->setReadOnly(true);

    cxButton1 = new QPushButton(QStringLiteral("Update"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton3 = new QPushButton(QStringLiteral("End Program"), this);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(card);
    layout->addWidget(MSGMemo, 1);
    layout->addLayout(buttons);

    showRecord();

    connect(ServerPathButton, &QToolButton::clicked, this, &TServerForm::ServerPathButtonClick);
    connect(ServerPathEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_record.serverPath = text;
        markEdited();
    });
    connect(ServerNameCombo, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        const QString server = text == kEmbeddedServer ? QString() : text.left(core::params::ConnectionParams::kServerNameWidth);
        if (server == m_record.serverName)
            return;
        m_record.serverName = server;
        markEdited();
    });
    connect(EventCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_record.useEvent = checked ? QStringLiteral("E") : QStringLiteral("H");
        markEdited();
    });
    connect(ConfigNoEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        m_record.configNo = ok ? std::optional<qint32>(value) : std::nullopt;
        markEdited();
    });
    connect(cxButton1, &QPushButton::clicked, this, &TServerForm::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void TServerForm::showRecord()
{
    ServerPathEdit->setText(m_record.serverPath);
    ServerNameCombo->setEditText(m_record.serverName.isEmpty() ? kEmbeddedServer : m_record.serverName);
    EventCheck->setChecked(m_record.useEvent == QLatin1String("E"));
    ConfigNoEdit->setText(m_record.configNo ? QString::number(*m_record.configNo) : QString());
}

void TServerForm::markEdited()
{
    m_edited = true;
}

void TServerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TServerForm::FormShow()
{
    const bool connected = m_module.IBDatabase.isConnected();
    cxButton2->setEnabled(connected);
    cxButton3->setEnabled(!connected);
}

void TServerForm::ServerPathButtonClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_record.serverPath,
                                                      QStringLiteral("DataBase Files (*.GDB);;All files (*)"));
    if (file.isEmpty())
        return;
    m_record.serverPath = file;
    ServerPathEdit->setText(file);
    markEdited();
}

void TServerForm::cxButton1Click()
{
    if (m_edited) {
        try {
            core::params::ParamsFile::save(m_module.paramsFileName(), m_record);
            m_module.ParamMemData = m_record;
        } catch (const std::exception &error) {
            widgets::ShowDefaultError(error, this);
        }
    }
    accept();
}

void TServerForm::done(int result)
{
    QDialog::done(result);
    ProgramEnd::request();
}

} // namespace app
