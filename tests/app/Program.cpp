/*
 * Runs one instance of the application inside a test. Each constructor writes the parameter file
 * into the instance's own temporary folder, or leaves it out. create() then builds the main form
 * and a data module that reads that folder, so the file must be in place first. Modal windows that
 * appear during creation are answered by steps queued on driver beforehand. The menu and
 * status-bar readers need create() to have run.
 */
#include "Program.h"

#include "TestDatabase.h"

#include "core/params/ParamsFile.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

core::params::ConnectionParams Program::paramsFor(const support::TestDatabase &database, bool throughServer,
                                                  const QString &useEvent)
{
    // Only the event setting is overridden; the rest comes from the test database for the chosen
    // route.
    core::params::ConnectionParams params = database.connectionParams(throughServer);
    params.useEvent = useEvent;
    return params;
}

Program::Program(const core::params::ConnectionParams &params)
{
    // Written at once, so the file is already in the folder when create() builds the module that
    // reads it.
    core::params::ParamsFile::save(paramsFile(), params);
}

Program::Program(const QByteArray *fileBytes)
{
    // A null pointer leaves the folder without a parameter file, as on a first start.
    if (!fileBytes)
        return;
    QFile file(paramsFile());
    file.open(QIODevice::WriteOnly);
    file.write(*fileBytes);
}

QString Program::paramsFile() const
{
    return m_folder.filePath(QStringLiteral("XParams.dat"));
}

void Program::create()
{
    // The module's creation is what connects, so modal windows can appear here; the form exists
    // first so it can be handed the module.
    form = std::make_unique<app::TMainForm>();
    module = std::make_unique<app::TDModule>(folder());
    form->setModule(module.get());
}

bool Program::startAndLogin(const QString &loginName, const QString &password)
{
    // Queued before create(), because the modal login window appears while the program is still
    // starting.
    driver.expect({login(loginName, password)});
    create();
    form->show();
    // True once every queued step has run, the menu timer has stopped and the menu query is open.
    return waitFor([this] { return driver.done() && !form->MenuTimer->isActive() && form->MenuIBQuery->isActive(); });
}

ModalDriver::Step Program::login(const QString &loginName, const QString &password)
{
    return [loginName, password](QWidget *window) {
        auto *grid = window->findChild<widgets::GridTableView *>(QStringLiteral("UserGridDBTableView"));
        const widgets::GridModel *model = grid->gridModel();
        const int column = model->columnOfField(QStringLiteral("SYS01_KULLANICI_ADI"));
        // There is no break: if several rows hold the name, the last is chosen; if none does, the
        // current row stays as it was.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, column).data().toString() == loginName)
                grid->setCurrentIndex(model->index(row, column));
        auto *edit = window->findChild<QLineEdit *>(QStringLiteral("PswMaskEdit"));
        edit->setText(password);
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("cxOkeyButton")), Qt::LeftButton);
    };
}

QModelIndexList Program::menuEntries() const
{
    QModelIndexList entries;
    const widgets::GridModel *model = form->cxMenuGrid->gridModel();
    const int caption = model->columnOfField(QStringLiteral("SYS02_ICERIK"));
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, caption, parent);
            // Group rows are detected at column 0 and walked with that index as parent; only leaf
            // rows are kept, at the caption column.
            if (model->isGroupRow(index.siblingAtColumn(0)))
                walk(index.siblingAtColumn(0));
            else
                entries << index;
        }
    };
    walk({});
    return entries;
}

QStringList Program::menuKeys() const
{
    QStringList keys;
    const widgets::GridModel *model = form->cxMenuGrid->gridModel();
    const int key = form->MenuIBQuery->fieldIndex(QStringLiteral("SYS02_KEY"));
    for (const QModelIndex &entry : menuEntries())
        keys << form->MenuIBQuery->valueAt(model->sourceRow(entry), key).toString();
    return keys;
}

QString Program::panel(int index) const
{
    return form->dxStatusBar2[size_t(index)]->text();
}
