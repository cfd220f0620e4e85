/*
 * Loads the menu-window library once and hands out its table of makers. load resolves an exported
 * entry function and calls it. PreventUnloadHint keeps the library mapped after the local QLibrary
 * is gone, so the returned pointer stays valid.
 */
#include "app/WindowsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <stdexcept>

namespace app {

namespace {

const windows::MenuMakers *load()
{
    // Beside the program first; the build's own copy serves the programs of the build tree.
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(VELMOR_WINDOWS_MODULE_NAME));
    const QString file =
        QFileInfo::exists(besideProgram) ? besideProgram : QString::fromLocal8Bit(VELMOR_WINDOWS_MODULE_PATH);
    QLibrary library(file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Entry = const windows::MenuMakers *(*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(windows::kMenuMakersSymbol));
    if (!entry)
        throw std::runtime_error(library.errorString().toStdString());
    return entry();
}

} // namespace

const windows::MenuMakers &WindowsModule::makers()
{
    // If load throws, the static stays uninitialised, and the next call tries to load again.
    static const windows::MenuMakers *const makers = load();
    return *makers;
}

} // namespace app
