/*
 * Builds the connection-settings dialog: a card grid bound to the module's in-memory parameter
 * record, a read-only message box and three buttons. Showing the dialog enables Cancel only while
 * the database is connected and End Program only while it is not. The path row's button opens a
 * file picker and writes the chosen file into the record. Update posts a pending edit and saves
 * the parameters to the file. Every close goes through done, which drops any unposted edit and
 * requests the program's end.
 */
#include "app/TServerForm.h"

#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "core/params/ConnectionParams.h"
#include "core/params/ParamsFile.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/messages/DefaultErrorBox.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using widgets::GridColumn;

TServerForm::TServerForm(TDModule &module, QWidget *parent) : QDialog(parent), m_module(module)
{
    setObjectName(QStringLiteral("TServerForm"));
    setWindowTitle(QStringLiteral("IB Server 1.1"));
    resize(560, 360);

    // The card view shows the current record as labelled rows; the navigator is hidden, so the
    // operator cannot move between records.
    ParamcxGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Card, this);
    ParamcxGrid->setObjectName(QStringLiteral("ParamcxGrid"));
    ParamcxGrid->navigator()->hide();
    widgets::GridCardView *card = ParamcxGrid->cardView();
    card->setObjectName(QStringLiteral("ParamcxGridCardView"));
    GridColumn *path = card->addRow(QStringLiteral("ServerPath"), QStringLiteral("Server Path"));
    path->setEditorKind(GridColumn::EditorKind::ButtonEdit);
    // One default button gives the path cell the button whose click reaches
    // ParamcxGridButtonClick.
    path->setButtons({GridColumn::Button{}});
    GridColumn *server = card->addRow(QStringLiteral("ServerName"), QStringLiteral("Server Name"));
    server->setEditorKind(GridColumn::EditorKind::ComboBox);
    const QString embedded = QString::fromLatin1(core::params::ConnectionParams::kEmbeddedServerText);
    server->setItems({QStringLiteral("localhost"), embedded}, true);
    // The embedded engine is reached with no server name at all.
    server->setEmptyText(embedded);
    GridColumn *event = card->addRow(QStringLiteral("UseEvent"), QStringLiteral("Event"));
    event->setEditorKind(GridColumn::EditorKind::CheckBox);
    // The check box stores one of the letters E or H in the UseEvent text field rather than a
    // boolean.
    event->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    card->addRow(QStringLiteral("ConfigNo"));
    card->setCaptionWidth(120);
    card->setCardWidth(500);
    // An unreadable file leaves no record; an empty one gives the operator cells to fill.
    if (!module.ParamMemData.isActive() || module.ParamMemData.isEmpty())
        module.setParams({});
    ParamcxGrid->setDataSet(&module.ParamMemData);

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
    layout->addWidget(ParamcxGrid, 1);
    layout->addWidget(MSGMemo, 1);
    layout->addLayout(buttons);

    connect(ParamcxGrid, &widgets::DataGrid::buttonClicked, this, &TServerForm::ParamcxGridButtonClick);
    connect(cxButton1, &QPushButton::clicked, this, &TServerForm::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void TServerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TServerForm::FormShow()
{
    // Both buttons reject the dialog, and done then ends the program either way.
    const bool connected = m_module.IBDatabase.isConnected();
    cxButton2->setEnabled(connected);
    cxButton3->setEnabled(!connected);
}

void TServerForm::ParamcxGridButtonClick(GridColumn *row)
{
    if (row->fieldName() != QLatin1String("ServerPath"))
        return;
    // The picker starts from the path already in the record.
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_module.ParamMemDataServerPath().asString(),
                                                      QStringLiteral("DataBase Files (*.GDB *.FDB);;All files (*)"));
    // An empty name means the picker was cancelled; a negative recNo means there is no current
    // record to write into.
    if (file.isEmpty() || m_module.ParamMemData.recNo() < 0)
        return;
    // The record is put into edit state before the path is assigned. The change stays unposted
    // until Update posts it, or done cancels it.
    m_module.ParamMemData.edit();
    m_module.ParamMemDataServerPath() = file;
}

void TServerForm::cxButton1Click()
{
    // A cell still being typed in counts as a change.
    ParamcxGrid->cardView()->postEditor();
    // Only a record in edit state is posted and saved, so an unchanged record closes without
    // writing the file.
    if (m_module.ParamMemData.isEditing()) {
        try {
            m_module.ParamMemData.post();
            // The file is written after post, so params() reads the posted values. On a failure
            // the error is shown and the dialog still closes.
            core::params::ParamsFile::save(m_module.paramsFileName(), m_module.params());
        } catch (const std::exception &error) {
            widgets::ShowDefaultError(error, this);
        }
    }
    accept();
}

void TServerForm::done(int result)
{
    // cancel drops an edit still open after a failed post, or one left by Cancel or End Program.
    m_module.ParamMemData.cancel();
    QDialog::done(result);
    // The end is requested only after the dialog has finished closing.
    ProgramEnd::request();
}

} // namespace app
