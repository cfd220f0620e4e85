#pragma once

#include "ModalDriver.h"

#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "core/params/ConnectionParams.h"

#include <QModelIndex>
#include <QTemporaryDir>

#include <memory>

namespace support {
class TestDatabase;
}

// One instance of the program as velmor's main() starts it, with its parameter file in a
// folder of its own.
class Program
{
public:
    // Parameters that reach the test database: through the local server when it is
    // served, with the embedded engine otherwise.
    static core::params::ConnectionParams paramsFor(const support::TestDatabase &database, bool throughServer,
                                                    const QString &useEvent);

    explicit Program(const core::params::ConnectionParams &params);
    // A program whose folder holds the given file bytes (none: no file).
    explicit Program(const QByteArray *fileBytes);

    QString folder() const { return m_folder.path(); }
    QString paramsFile() const;
    // Creates the main window and then the data module, whose creation connects.
    void create();
    // Shows the main window and logs in; the menu has been loaded when this returns true.
    bool startAndLogin(const QString &login, const QString &password);

    // The menu grid's entry rows (not its group rows), at the caption column.
    QModelIndexList menuEntries() const;
    QStringList menuKeys() const;
    QString panel(int index) const;

    // Logs in by choosing the user in the list and typing the password.
    static ModalDriver::Step login(const QString &login, const QString &password);

    ModalDriver driver;
    std::unique_ptr<app::TMainForm> form;
    std::unique_ptr<app::TDModule> module;

private:
    QTemporaryDir m_folder;
};
