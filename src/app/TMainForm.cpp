/*
 * Main window: a grouped menu grid read from SYS02_MENULER beside an MDI area, with status panels
 * for the date, the database, events, the user and the keyboard state. setModule must run before
 * the window is shown, since it creates the event listener and the menu dataset over the module's
 * database and transaction. The first show queues FormShow, which runs the login; MenuTimer then
 * reloads the menu for that user and opens any keys asked for. Choosing an entry passes its key to
 * MenuTable through RunForm, and an application-wide event filter handles Enter on the grid and
 * tracks Insert and the lock keys.
 */
#include "app/TMainForm.h"

#include "app/BroadcastEvents.h"
#include "app/LockKeys.h"
#include "app/MenuTable.h"
#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "app/TUserSelectForm.h"
#include "db/DataSet.h"
#include "db/EventListener.h"
#include "db/Statement.h"
#include "widgets/WeightDisplay.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/TurkceGrid.h"
#include "widgets/kit/Guard.h"
#include "widgets/messages/DefaultErrorBox.h"
#include "widgets/messages/MessageWindows.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace app {

namespace {

// Every entry, for master and power users, sorted by group, sub-group and caption.
const char *const kAllEntries = " SELECT \n"
                                " SYS02_MENULER.SYS02_ICERIK,\n"
                                " SYS02_MENULER.SYS02_KEY,\n"
                                " SYS02_MENULER.SYS02_GRUP, \n"
                                " SYS02_MENULER.SYS02_ALTGRUP \n"
                                " FROM \n"
                                " SYS02_MENULER  ORDER BY SYS02_GRUP,SYS02_ALTGRUP,SYS02_ICERIK ";

// Shared head of the two filtered queries; ChangeMenuUser puts its WHERE between this and
// kGrantedOrder. The outer joins keep entries that have no access row, so the WHERE alone decides
// what is listed.
const char *const kGrantedHead =
    " SELECT \n"
    " SYS03_MENUERISIM.SYS03_KEY,\n"
    " SYS02_MENULER.SYS02_ICERIK,\n"
    " SYS02_MENULER.SYS02_KEY,\n"
    " SYS02_MENULER.SYS02_GRUP, \n"
    " SYS02_MENULER.SYS02_ALTGRUP \n"
    " FROM \n"
    " SYS02_MENULER \n"
    "LEFT OUTER JOIN SYS03_MENUERISIM ON (SYS02_MENULER.SYS02_KEY = SYS03_MENUERISIM.SYS02_KEY)\n"
    "LEFT OUTER JOIN SYS01_USERS ON (SYS02_MENULER.SYS01_KEY = SYS01_USERS.SYS01_KEY)\n";

const char *const kGrantedOrder = "ORDER BY SYS02_GRUP,SYS02_ALTGRUP,SYS02_ICERIK";

bool isLockKey(int key)
{
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Velmor  XE10.7.1"));
    resize(1024, 700);
    menuBar()->addMenu(QStringLiteral("?"));

    // The grid is read-only with its header hidden; the navigator shows only the first, prior,
    // next and last buttons.
    cxMenuGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::BandedTable, this);
    cxMenuGrid->setObjectName(QStringLiteral("cxMenuGrid"));
    cxMenuGridDBBandedTableView = cxMenuGrid->bandedTableView();
    cxMenuGridDBBandedTableView->setReadOnly(true);
    cxMenuGridDBBandedTableView->setIncrementalSearch(true);
    cxMenuGridDBBandedTableView->setEmptyText(QStringLiteral("<?>"));
    cxMenuGridDBBandedTableView->setGroupByBoxVisible(false);
    cxMenuGridDBBandedTableView->setGroupingAllowed(false);
    cxMenuGridDBBandedTableView->header()->hide();
    cxMenuGrid->setFilterBoxVisible(false);
    cxMenuGrid->navigator()->setVisibleButtons(
        {widgets::GridNavigator::Button::First, widgets::GridNavigator::Button::Prior,
         widgets::GridNavigator::Button::Next, widgets::GridNavigator::Button::Last});

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MenuSplitter = new QSplitter(this);
    MenuSplitter->addWidget(cxMenuGrid);
    MenuSplitter->addWidget(MdiArea);
    // The MDI area takes any extra width; the menu starts at 240 pixels.
    MenuSplitter->setStretchFactor(1, 1);
    MenuSplitter->setSizes({240, 780});
    setCentralWidget(MenuSplitter);

    // Five panels: the fifth has width 0, so it gets stretch 1 and fills the rest, while the
    // others keep stretch 0; the date, database and user texts are replaced later.
    const std::array<QString, 5> texts = {QStringLiteral("Tarih"), QStringLiteral("DB"), QStringLiteral("Event"),
                                          QStringLiteral("User"), QString()};
    const std::array<int, 5> widths = {100, 450, 80, 120, 0};
    for (size_t i = 0; i < dxStatusBar2.size(); ++i) {
        dxStatusBar2[i] = new QLabel(texts[i], this);
        dxStatusBar2[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        // The event panel grows to the event names, which are longer than its width.
        if (widths[i] > 0 && i == 2)
            dxStatusBar2[i]->setMinimumWidth(widths[i]);
        else if (widths[i] > 0)
            dxStatusBar2[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(dxStatusBar2[i], widths[i] > 0 ? 0 : 1);
    }
    // The keyboard panel is filled before any key event arrives.
    showKeyboardState();
    // Installed on the application, the filter sees events for every object, including the grid
    // and the application itself.
    qApp->installEventFilter(this);

    MenuTimer = new QTimer(this);
    MenuTimer->setObjectName(QStringLiteral("MenuTimer"));
    // Single-shot, 100 ms after OpenUserForm starts it.
    MenuTimer->setInterval(100);
    MenuTimer->setSingleShot(true);
    connect(MenuTimer, &QTimer::timeout, this, &TMainForm::MenuTimerTimer);

    connect(cxMenuGridDBBandedTableView, &QAbstractItemView::clicked, this, &TMainForm::menuEntryChosen);
    // Registered while the engine attaches, so that FormShow finds the face in place and the
    // login comes up without waiting for it.
    widgets::WeightDisplay::registerDigitalFont();
}

// The listener and the dataset have no Qt parent and are deleted here; both are null if setModule
// never ran.
TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    delete IBEvents1;
    delete MenuIBQuery;
}

void TMainForm::setModule(TDModule *module)
{
    m_module = module;
    IBEvents1 = new db::EventListener(module->IBDatabase);
    connect(IBEvents1, &db::EventListener::eventAlert, this, &TMainForm::IBEvents1EventAlert);
    connect(IBEvents1, &db::EventListener::error, this, &TMainForm::IBEvents1Error);
    // The menu dataset runs in the module's shared transaction.
    MenuIBQuery = new db::DataSet(module->IBTransaction);
    cxMenuGrid->setDataSet(MenuIBQuery);
    for (const char *field : {"SYS02_GRUP", "SYS02_ALTGRUP", "SYS02_ICERIK"})
        cxMenuGridDBBandedTableView->addBandColumn(QString::fromLatin1(field));
    // Rows are grouped by group and then sub-group, which gives the two levels of group rows.
    cxMenuGridDBBandedTableView->setGroupedBy({QStringLiteral("SYS02_GRUP"), QStringLiteral("SYS02_ALTGRUP")});
    // The entry's caption is the only column shown; the group rows show the group and the
    // sub-group by their names alone.
    for (const char *field : {"SYS02_GRUP", "SYS02_ALTGRUP"}) {
        widgets::GridColumn *column = cxMenuGridDBBandedTableView->column(QString::fromLatin1(field));
        column->setVisible(false);
        column->setCaption(QStringLiteral(""));
    }
    cxMenuGridDBBandedTableView->setColumnAutoWidth(true);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The centring and the login happen on the first show only.
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The login is modal; it starts once the window is on the screen.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow()
{
    widgets::WeightDisplay::registerDigitalFont();
    // Without a module or a connection there is no login, and the menu stays empty.
    if (!m_module || !m_module->IBDatabase.isConnected())
        return;
    widgets::TurkceGrid();
    OpenUserForm();
    // The wait cursor covers event registration and the panel texts, and is paused before any
    // error box.
    widgets::WaitCursor wait;
    try {
        registerEvents();
        dxStatusBar2[1]->setText(m_module->databaseName());
        dxStatusBar2[0]->setText(QDate::currentDate().toString(QStringLiteral("MM.dd.yyyy")));
    } catch (const std::exception &error) {
        wait.pause();
        widgets::ShowDefaultError(error, this);
    }
}

void TMainForm::OpenUserForm()
{
    TUserSelectForm form(*m_module, this);
    // The user panel takes the name the login reports.
    connect(&form, &TUserSelectForm::userChosen, dxStatusBar2[3], &QLabel::setText);
    form.exec();
    // Once the login closes, the timer schedules the menu reload for the chosen user.
    MenuTimer->start();
}

void TMainForm::MenuTimerTimer()
{
    MenuTimer->stop();
    try {
        ChangeMenuUser();
    } catch (const std::exception &error) {
        widgets::ShowDefaultError(error, this);
        return;
    }
    // Asked for once, for the first login only.
    const QStringList keys = std::exchange(m_openAfterLogin, {});
    // The pending list is emptied, so a later login opens nothing; a key opens only if the table
    // has it, it opens a window, and the new menu offers it.
    const QStringList allowed = menuKeys();
    // Only windows: a broadcast would end or warn every station.
    for (const QString &key : keys)
        if (const MenuEntry *entry = MenuTable::find(key); entry && entry->opensWindow() && allowed.contains(key))
            RunForm(key);
}

void TMainForm::openAfterLogin(const QStringList &keys)
{
    // Keys are stored trimmed and wait until the menu reload after the login.
    m_openAfterLogin.clear();
    for (const QString &key : keys)
        m_openAfterLogin << key.trimmed();
}

QStringList TMainForm::menuKeys() const
{
    QStringList keys;
    // An empty list when the menu query is missing or closed.
    if (!MenuIBQuery || !MenuIBQuery->isActive())
        return keys;
    // All rows are fetched first, so recordCount covers the whole result.
    MenuIBQuery->fetchAll();
    const int field = MenuIBQuery->fieldIndex(QStringLiteral("SYS02_KEY"));
    for (int row = 0; row < MenuIBQuery->recordCount(); ++row)
        keys << MenuIBQuery->valueAt(row, field).toString().trimmed();
    // The joins can give one entry several rows, and each key is kept once.
    keys.removeDuplicates();
    return keys;
}

void TMainForm::ChangeMenuUser()
{
    MenuIBQuery->close();
    // Three cases: master or power users see everything, a logged-in user sees the permanent
    // entries plus those granted to them, and anyone else sees only the permanent ones.
    if (m_module->isMasterOrPower()) {
        MenuIBQuery->setSelectSql(QString::fromLatin1(kAllEntries));
    } else if (m_module->flags().IsLoggedIn) {
        MenuIBQuery->setSelectSql(QString::fromLatin1(kGrantedHead) +
                                  QStringLiteral("WHERE SYS02_FOREVER='E' OR SYS03_MENUERISIM.SYS01_KEY=:SYS01_KEY\n") +
                                  QString::fromLatin1(kGrantedOrder));
        MenuIBQuery->setParameter(QStringLiteral("SYS01_KEY"), m_module->userKey());
    } else {
        MenuIBQuery->setSelectSql(QString::fromLatin1(kGrantedHead) + QStringLiteral("WHERE SYS02_FOREVER='E' \n") +
                                  QString::fromLatin1(kGrantedOrder));
    }
    MenuIBQuery->open();
    // The caption is the one shown column, so typing searches it.
    const widgets::GridModel *model = cxMenuGrid->gridModel();
    // The caption cell of the current record becomes the view's current index, so typing searches
    // that column.
    const QModelIndex current =
        model->indexOfSourceRow(MenuIBQuery->recNo(), model->columnOfField(QStringLiteral("SYS02_ICERIK")));
    if (current.isValid())
        cxMenuGridDBBandedTableView->setCurrentIndex(current);
}

void TMainForm::menuEntryChosen(const QModelIndex &index)
{
    const widgets::GridModel *model = cxMenuGrid->gridModel();
    // Group rows and invalid indexes choose nothing.
    if (!index.isValid() || model->isGroupRow(index))
        return;
    const int row = model->sourceRow(index);
    if (row >= 0)
        RunForm(MenuIBQuery->valueAt(row, MenuIBQuery->fieldIndex(QStringLiteral("SYS02_KEY"))).toString());
}

void TMainForm::RunForm(const QString &Kod)
{
    const MenuEntry *entry = MenuTable::find(Kod);
    if (!entry)
        return;
    widgets::WaitCursor wait;
    // A modal window waits for the operator, so the wait cursor is paused while it runs.
    if (entry->modal())
        wait.pause();
    widgets::kit::Guard::run(this, {}, [&] { entry->run(*this, Kod); });
}

void TMainForm::postEvent(const QString &name)
{
    // The procedure name comes from BroadcastEvents and is quoted; the event name is bound as a
    // parameter.
    db::Statement procedure(
        m_module->IBTransaction,
        QStringLiteral("EXECUTE PROCEDURE \"%1\" :EVENT").arg(QLatin1String(BroadcastEvents::kPostProcedure)));
    procedure.setParameter(QStringLiteral("EVENT"), name);
    procedure.execute();
    // Committed retaining, so the posted event takes effect while the shared transaction stays
    // open.
    m_module->IBTransaction.commitRetaining();
}

void TMainForm::registerEvents()
{
    // Events are used only when the parameter Evet is "E"; otherwise the panel says so and nothing
    // is registered.
    if (m_module->ParamMemDataEvet().asString() != QLatin1String("E")) {
        dxStatusBar2[2]->setText(QStringLiteral("Without Event"));
        return;
    }
    // Any earlier registration is dropped before the two broadcast names are set.
    IBEvents1->unregisterEvents();
    IBEvents1->setEvents({QString::fromLatin1(BroadcastEvents::kClose), QString::fromLatin1(BroadcastEvents::kUpdate)});
    try {
        IBEvents1->registerEvents();
    } catch (const std::exception &) {
        // A registration failure is handled exactly like a listener error.
        IBEvents1Error(0);
        return;
    }
    dxStatusBar2[2]->setText(QStringLiteral("With Event "));
}

void TMainForm::IBEvents1EventAlert(const QString &name)
{
    dxStatusBar2[2]->setText(name);
    QApplication::beep();
    // The close event requests the program's end; the update event shows a warning for 1000.
    if (name == QLatin1String(BroadcastEvents::kClose))
        ProgramEnd::request();
    else if (name == QLatin1String(BroadcastEvents::kUpdate))
        widgets::ShowWarningMsg(QStringLiteral("Update Software ."), 1000);
}

void TMainForm::IBEvents1Error(int)
{
    // The program goes on without events, and says so.
    dxStatusBar2[2]->setText(QStringLiteral("Without Event"));
    QMessageBox::information(this, QApplication::applicationName(), QStringLiteral("Event Error"));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid chooses the current entry and is consumed, so the view never sees it.
    if (watched == cxMenuGridDBBandedTableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            menuEntryChosen(cxMenuGridDBBandedTableView->currentIndex());
            return true;
        }
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Only key events of widgets in this window count; a widget in a dialog has the dialog as its
    // window.
    if (key && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A key event climbs from the focus widget through its parents, passing this filter
        // at each: Insert toggles once per press.
        if (keyEvent->key() == Qt::Key_Insert && event->type() == QEvent::KeyPress && !m_insertDown) {
            m_insertDown = true;
            m_keyboard.insertMode = !m_keyboard.insertMode;
            showKeyboardState();
        } else if (keyEvent->key() == Qt::Key_Insert && event->type() == QEvent::KeyRelease) {
            // The release rearms the toggle for the next press.
            m_insertDown = false;
        } else if (event->type() == QEvent::KeyRelease && isLockKey(keyEvent->key())) {
            // Lock lights are read on release, after the key has changed them.
            showKeyboardState();
        }
    }
    // The lights may have changed while another program had the keyboard.
    if (event->type() == QEvent::ApplicationActivate && watched == qApp)
        showKeyboardState();
    // The base result is returned, so every other event goes on unchanged.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showKeyboardState()
{
    // LockKeys sets only the three lock fields; insertMode is kept by this class.
    LockKeys::read(m_keyboard);
    dxStatusBar2[4]->setText(m_keyboard.text());
}

} // namespace app
