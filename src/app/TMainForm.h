#pragma once

#include "core/keyboard/KeyboardState.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QLabel;
class QMdiArea;
class QModelIndex;
class QSplitter;
class QTimer;

namespace db {
class DataSet;
class EventListener;
} // namespace db

namespace widgets {
class DataGrid;
class GridBandedTableView;
} // namespace widgets

namespace app {

class TDModule;

// The frame of the program: the menu grid at the left, child windows at the right, the
// status bar below. Choosing a menu entry passes its key to RunForm.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The data module is created after the main window and before it is shown. Until the
    // window is shown only references to the module's connection are kept, so the module may
    // be given while its engine attaches.
    void setModule(TDModule *module);
    TDModule *module() const { return m_module; }

    void FormShow();
    void OpenUserForm();
    void ChangeMenuUser();
    void RunForm(const QString &Kod);
    // Menu keys to open right after the first login, those the user's menu lists.
    void openAfterLogin(const QStringList &keys);
    // The keys of the entries the current menu lists.
    QStringList menuKeys() const;
    // Posts a broadcast event and commits, so that every listening program receives it.
    void postEvent(const QString &name);

    widgets::DataGrid *cxMenuGrid;
    widgets::GridBandedTableView *cxMenuGridDBBandedTableView;
    QMdiArea *MdiArea;
    QSplitter *MenuSplitter;
    // Date, database, event state, user, keyboard state.
    std::array<QLabel *, 5> dxStatusBar2;
    QTimer *MenuTimer;
    db::EventListener *IBEvents1 = nullptr;
    db::DataSet *MenuIBQuery = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuTimerTimer();
    void registerEvents();
    void IBEvents1EventAlert(const QString &name);
    void IBEvents1Error(int code);
    void menuEntryChosen(const QModelIndex &index);
    void showKeyboardState();

    TDModule *m_module = nullptr;
    bool m_shown = false;
    core::keyboard::KeyboardState m_keyboard;
    bool m_insertDown = false;
    QStringList m_openAfterLogin;
};

} // namespace app
