/*
 * Runs the program's main window: its menus, loading, saving and autosaving the task file, and the
 * list of recent files. Saves go through one TaskWriter that answers through its written signal;
 * saveUnderWay_, autosaving_ and namedAnew_ carry a save's kind from startWrite to taskWritten.
 * Commands that replace the task or start a save first call finishSaving to wait for a save under
 * way. The autosave timer, gated by settings and by holdAutosave, queues one autosave behind a
 * user's save instead of starting a second. Each successful user save or load moves its path to
 * the top of the recent list, rebuilds the History submenu and writes the history file.
 */
#include "ui/app/main_window.h"

#include "model/base/codepage.h"
#include "model/base/task.h"
#include "model/evaluation/evaluation.h"
#include "settings/settings.h"
#include "ui/common/dialogs.h"
#include "ui/common/help_window.h"
#include "ui/common/qt_text.h"
#include "ui/common/shell_icons.h"
#include "ui/import/csv_import_window.h"
#include "ui/session/csv_files.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"
#include "ui/session/task_saving.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace {

const QString programTitle = QStringLiteral("Kestrova");
// currentFileName reads the path back from the title after this prefix, so the title is the only
// record of the current file.
const QString captionPrefix = QStringLiteral("Kestrova - ");
const QString dialogTitle = QStringLiteral("Выберите имя файла");
const QString taskFilter = QStringLiteral("Файлы сохранений (*.lyr)");
constexpr const char* historyName = "History.res";
// autosavePath appends this name directly to programFolder, with no separator added.
constexpr const char* autosaveName = "~auto.lyr";

// Refused and Layout failures are shown to the user only as a damaged file; any other failure
// shows its own message.
bool isDamagedFile(const kestrova::Status& status) {
    return status.kind == kestrova::StatusKind::Refused ||
           status.kind == kestrova::StatusKind::Layout;
}

// A save that ends within this time shows only the busy cursor, no status line.
constexpr int savingNoticeDelayMs = 300;

// A file that could not be written, with the file layer's reason.
QString notSavedText(const QString& path, const kestrova::Status& status) {
    return QStringLiteral("Файл %1 не сохранён:\n%2").arg(path, messageText(status.message));
}

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programTitle);
    resize(800, 560);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("Background"));
    background->setAutoFillBackground(true);
    QPalette grey = background->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    background->setPalette(grey);
    setCentralWidget(background);

    // The timer is made stopped; only applySettings and holdAutosave start it, and applySettings
    // replaces this one-minute interval.
    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setObjectName(QStringLiteral("Timer1"));
    autosaveTimer_->setInterval(60000);
    connect(autosaveTimer_, &QTimer::timeout, this, &MainWindow::autosave);

    // One writer serves every save; its written signal ends each save in taskWritten.
    writer_ = new TaskWriter(session_, this);
    connect(writer_, &TaskWriter::written, this, &MainWindow::taskWritten);
    // Single-shot: showSaving starts it and showSaved stops it, so a save that ends within
    // savingNoticeDelayMs never shows the status line.
    savingNotice_ = new QTimer(this);
    savingNotice_->setSingleShot(true);
    savingNotice_->setInterval(savingNoticeDelayMs);
    connect(savingNotice_, &QTimer::timeout, this, &MainWindow::showSavingStatus);
    buildMenus();
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, MenuIcon icon,
                             const QKeySequence& shortcut) {
    QAction* item = menu->addAction(menuIcon(icon), caption);
    // Reparented to the window, so the window owns the action and findChild on the window reaches
    // it by its object name.
    item->setParent(this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

void MainWindow::buildMenus() {
    buildFileMenu();
    buildDataMenu();
    buildServiceMenu();
    buildHelpMenu();

    // F10 opens the menu bar at its first menu, as on every desktop.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });
    addAction(menuKey);

    // Alt+F4 is bound to a command that does nothing, so it closes no window of the program
    // while the program sees the key. Under a window manager the key is the manager's own
    // close, which closes the window as its close box does.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    // The popup is never shown here; it only gives the action a parent, and adding it to the
    // window makes its shortcut active.
    QAction* altF4 = popup->addAction(QString());
    altF4->setObjectName(QStringLiteral("N2"));
    altF4->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // ApplicationShortcut lets the key reach this action from any window of the program, not only
    // the main one.
    altF4->setShortcutContext(Qt::ApplicationShortcut);
    addAction(altF4);
}

void MainWindow::buildFileMenu() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    fileMenu->setObjectName(QStringLiteral("File1"));
    connect(addItem(fileMenu, "N9", QStringLiteral("&Новый"), MenuIcon::New,
                    QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::newTask);
    saveItem_ = addItem(fileMenu, "N7", QStringLiteral("&Сохранить"), MenuIcon::Save,
                        QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save starts disabled; loadTask and saveTaskAs enable it, while showUntitled and a cancelled
    // name for an untitled task disable it.
    saveItem_->setEnabled(false);
    // Save writes to the file named in the title and asks for a name only when the title has none.
    connect(saveItem_, &QAction::triggered, this, [this] { saveTask(SaveMode::CurrentFile); });
    connect(addItem(fileMenu, "N10", QStringLiteral("С&охранить как"), MenuIcon::SaveAs,
                    QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2)),
            &QAction::triggered, this, &MainWindow::saveTaskAs);
    connect(addItem(fileMenu, "N8", QStringLiteral("&Загрузить"), MenuIcon::Open,
                    QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { openTask(); });
    connect(
        addItem(fileMenu, "ImportCsv1", QStringLiteral("&Импорт из CSV…"), MenuIcon::ImportTable),
        &QAction::triggered, this, &MainWindow::importCsv);
    connect(
        addItem(fileMenu, "ExportCsv1", QStringLiteral("&Экспорт в CSV…"), MenuIcon::ExportTable),
        &QAction::triggered, this, &MainWindow::exportCsv);
    fileMenu->addSeparator();
    historyMenu_ = fileMenu->addMenu(menuIcon(MenuIcon::History), QStringLiteral("&История"));
    historyMenu_->setObjectName(QStringLiteral("N15"));
    // Filled at once so the submenu starts disabled when the list is empty; loadHistory and
    // applySettings refill it.
    refreshHistoryMenu();
    fileMenu->addSeparator();
    connect(addItem(fileMenu, "Exit1", QStringLiteral("&Выход"), MenuIcon::Exit,
                    QKeySequence(Qt::ALT | Qt::Key_X)),
            &QAction::triggered, this, &MainWindow::exitProgram);
}

void MainWindow::buildDataMenu() {
    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("&Данные"));
    dataMenu->setObjectName(QStringLiteral("Data1"));
    connect(
        addItem(dataMenu, "Alternatives1", QStringLiteral("&Альтернативы"), MenuIcon::Alternatives),
        &QAction::triggered, this, &MainWindow::alternativesEditorRequested);
    connect(addItem(dataMenu, "Criteria1", QStringLiteral("Кри&терии"), MenuIcon::Criteria),
            &QAction::triggered, this, &MainWindow::criteriaEditorRequested);
    connect(addItem(dataMenu, "Rules1", QStringLiteral("П&равила"), MenuIcon::Rules),
            &QAction::triggered, this, &MainWindow::openRulesList);
    QMenu* evaluation =
        dataMenu->addMenu(menuIcon(MenuIcon::Evaluation), QStringLiteral("О&ценка"));
    evaluation->setObjectName(QStringLiteral("Evalute1"));
    // The rule-based modes are checked each time the submenu opens, so they follow the task's
    // rules at that moment.
    connect(evaluation, &QMenu::aboutToShow, this, &MainWindow::enableEvaluationModes);
    // Makes one slot per mode; each captures its mode by value and passes it on in
    // evaluationRequested.
    const auto evaluate = [this](kestrova::EvaluationMode mode) {
        return [this, mode] { emit evaluationRequested(mode); };
    };
    connect(addItem(evaluation, "N3", QStringLiteral("По &критериям"), MenuIcon::Criteria),
            &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Criteria));
    byRulesItem_ = addItem(evaluation, "N4", QStringLiteral("По &правилам"), MenuIcon::Rules);
    connect(byRulesItem_, &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Rules));
    byBothItem_ =
        addItem(evaluation, "N5", QStringLiteral("По критериям &и правилам"), MenuIcon::Evaluation);
    connect(byBothItem_, &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Both));
    evaluation->addSeparator();
    sensitivityItem_ = addItem(evaluation, "SensitivityItem",
                               QStringLiteral("&Анализ чувствительности"), MenuIcon::Evaluation);
    // Sensitivity and report start disabled; setReportEnabled turns both on or off together, and a
    // successful load, a new task or an import turns them off.
    sensitivityItem_->setEnabled(false);
    connect(sensitivityItem_, &QAction::triggered, this, &MainWindow::sensitivityRequested);
    reportItem_ = addItem(dataMenu, "N11", QStringLiteral("&Отчёт"), MenuIcon::Report);
    reportItem_->setEnabled(false);
    connect(reportItem_, &QAction::triggered, this, &MainWindow::reportRequested);
}

void MainWindow::buildServiceMenu() {
    QMenu* serviceMenu = menuBar()->addMenu(QStringLiteral("&Сервис"));
    serviceMenu->setObjectName(QStringLiteral("Service1"));
    serviceMenu->setToolTipsVisible(true);
    connect(addItem(serviceMenu, "N17", QStringLiteral("С&ловарь"), MenuIcon::Dictionary),
            &QAction::triggered, this, &MainWindow::dictionaryEditorRequested);
    serviceMenu->addSeparator();
    QAction* settings =
        addItem(serviceMenu, "N13", QStringLiteral("&Настройка"), MenuIcon::Settings);
    const QString hint =
        QStringLiteral("Находить парето-оптимальное множество перед обработкой данных");
    settings->setToolTip(hint);
    settings->setStatusTip(hint);
    connect(settings, &QAction::triggered, this, &MainWindow::settingsWindowRequested);
}

// F1 is shown here and taken by the guide's key in every window (ui/common/help_window.h).
void MainWindow::buildHelpMenu() {
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Справка"));
    helpMenu->setObjectName(QStringLiteral("Help1"));
    connect(addItem(helpMenu, "Contents1", QStringLiteral("&Содержание"), MenuIcon::Contents,
                    QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &MainWindow::guideRequested);
    connect(addItem(helpMenu, "About1", QStringLiteral("&О программе"), MenuIcon::About),
            &QAction::triggered, this, &MainWindow::showAbout);
    keepMenuLetter(*menuBar(), *findChild<QMenu*>(QStringLiteral("Service1")));
}

void MainWindow::showAbout() {
    dialogs().information(this, aboutText(session_.programFolder, session_.configFile));
}

void MainWindow::setReportEnabled(bool enabled) {
    reportItem_->setEnabled(enabled);
    sensitivityItem_->setEnabled(enabled);
}

QString MainWindow::currentFileName() const {
    const QString caption = windowTitle();
    // A title without the prefix, such as the bare program title, gives an empty string; for
    // example "Kestrova - /tmp/a.lyr" gives "/tmp/a.lyr".
    return caption.startsWith(captionPrefix) ? caption.mid(captionPrefix.size()) : QString();
}

QString MainWindow::autosavePath() const {
    return session_.programFolder + QString::fromLatin1(autosaveName);
}

void MainWindow::setCaptionFile(const QString& path) {
    setWindowTitle(captionPrefix + path);
}

QString MainWindow::askSaveName() {
    // The dialog puts ".lyr" on a bare name itself, so its question about replacing a file
    // names the file written here; it refuses a read-only file.
    SaveFileRequest request;
    request.caption = dialogTitle;
    // The dialog opens in the current file's folder when there is one; otherwise the folder is
    // left as SaveFileRequest makes it.
    if (!currentFileName().isEmpty()) request.folder = QFileInfo(currentFileName()).path();
    request.fileTypes = QStringList{taskFilter};
    request.fileType = taskFilter;
    request.refuseReadOnly = true;
    return dialogs().saveFile(this, request);
}

void MainWindow::saveTask(SaveMode mode) {
    // Waits for any earlier save first, so the flags set by startWrite belong to one save at a
    // time.
    finishSaving();
    const bool autosaving = mode == SaveMode::Autosave;
    // An autosave always goes to the fixed autosave file and so never asks for a name; other saves
    // use the title's file.
    QString path = autosaving ? autosavePath() : currentFileName();
    const bool askName = mode == SaveMode::NewName || path.isEmpty();
    if (askName) {
        path = askSaveName();
        if (path.isEmpty()) {
            // Cancelling disables Save only when there is still no file name, undoing the enable
            // that saveTaskAs made for an untitled task.
            if (currentFileName().isEmpty()) saveItem_->setEnabled(false);
            return;
        }
    }
    // askName goes on so taskWritten knows the old name must leave the recent list.
    startWrite(path, mode, askName);
}

void MainWindow::startWrite(const QString& path, SaveMode mode, bool askedName) {
    // These flags stay set until taskWritten reads them when the writer reports back.
    saveUnderWay_ = true;
    autosaving_ = mode == SaveMode::Autosave;
    namedAnew_ = askedName;
    showSaving(path);
    // The result comes back through the written signal to taskWritten.
    writer_->start(path);
}

void MainWindow::taskWritten(const QString& path, const kestrova::Status& status) {
    // The busy cursor and status line are cleared before any error dialog is shown.
    showSaved();
    if (!status.ok()) {
        // A failed save leaves the title and the recent list as they were, so the task keeps its
        // old name.
        dialogs().error(this, notSavedText(path, status));
    } else if (!autosaving_) {
        // Save As takes the task's old name out of the recent files once the new file exists.
        if (namedAnew_) recent_.removeOne(currentFileName());
        setCaptionFile(path);
        // Only a successful user save renames the task and moves it to the top of the recent list;
        // an autosave does neither.
        moveToTopAndSave(path);
    }
    saveUnderWay_ = false;
    // exchange reads and clears the flag in one step, so the queued autosave runs once.
    if (std::exchange(autosavePending_, false)) autosave();
}

void MainWindow::finishSaving() {
    // Callers use this before replacing the task, starting another save or closing, so no write is
    // under way while they act.
    writer_->waitUntilDone();
}

void MainWindow::showSaving(const QString& path) {
    // The override cursor is undone in showSaved, which taskWritten calls when the save ends.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    savingText_ = autosaving_ ? QStringLiteral("Автосохранение…")
                              : QStringLiteral("Сохранение файла %1…").arg(path);
    savingNotice_->start();
}

void MainWindow::showSavingStatus() {
    // The window has no status line but while a long save runs; made at the first one.
    if (!savingStatus_) {
        savingStatus_ = statusBar();
        savingStatus_->setObjectName(QStringLiteral("SavingStatus"));
        savingStatus_->setSizeGripEnabled(false);
    }
    savingStatus_->showMessage(savingText_);
    savingStatus_->show();
}

void MainWindow::showSaved() {
    savingNotice_->stop();
    if (savingStatus_) savingStatus_->hide();
    QApplication::restoreOverrideCursor();
}

void MainWindow::openTask(const QString& path) {
    finishSaving();
    // An empty path asks for a file; a cancelled dialog gives an empty path, which loadTask
    // ignores.
    loadTask(path.isEmpty() ? dialogs().openFileName(this, dialogTitle, QString(), taskFilter)
                            : path,
             false);
}

bool MainWindow::restoreAutosave() {
    return loadTask(autosavePath(), true);
}

bool MainWindow::loadTask(const QString& path, bool restoringAutosave) {
    if (path.isEmpty()) return false;
    const kestrova::Status status = readTaskFile(session_, path, this);
    // On failure the title, the recent list and the Save item are left unchanged.
    if (!status.ok()) {
        dialogs().error(this, isDamagedFile(status) ? QStringLiteral("Файл повреждён")
                                                    : messageText(status.message));
        return false;
    }
    saveItem_->setEnabled(true);
    // A restored autosave keeps the title it had and stays out of the recent list, so Save asks
    // for a name instead of writing over the autosave file.
    if (!restoringAutosave) {
        setCaptionFile(path);
        moveToTopAndSave(path);
    }
    // Report and sensitivity are disabled after every successful load, until
    // setReportEnabled(true) is called.
    setReportEnabled(false);
    return true;
}

bool MainWindow::confirmLosingData() {
    return dialogs().confirm(this, QStringLiteral("Несохранённые данные будут утеряны"));
}

void MainWindow::showUntitled() {
    setWindowTitle(programTitle);
    saveItem_->setEnabled(false);
    setReportEnabled(false);
}

void MainWindow::newTask() {
    finishSaving();
    // Asked after waiting for the save, so a save started earlier still writes the old task before
    // it is dropped.
    if (!confirmLosingData()) return;
    kestrova::ResetTaskGrids(session_.task);
    kestrova::freeTask(session_.task);
    // The dictionary is reloaded into the emptied task, and both evaluation flags start off.
    session_.task.ctList = loadDictionary(session_, this);
    session_.task.byCriteria = false;
    session_.task.byRules = false;
    showUntitled();
}

void MainWindow::importCsv() {
    finishSaving();
    const QString path = chooseCsvToImport(this);
    if (path.isEmpty()) return;
    // Built apart from the task in use, which stays as it is unless the user imports the table
    // from the import window and agrees to lose unsaved data.
    kestrova::CsvImportPlan plan;
    const kestrova::CsvImport read = readCsvPlan(session_, path, plan);
    // A refused file ends here with the task in use untouched.
    if (!read.status.ok()) {
        showRefusedImport(read, this);
        return;
    }
    // A review that returns false leaves the task as it was.
    if (!csvImportWindow_->review(plan, path)) return;
    kestrova::Task imported;
    const kestrova::CsvImport result = kestrova::buildImportedTask(plan, imported);
    // A build problem or a refused confirmation drops the imported task; the confirmation is asked
    // only after the build succeeded.
    if (!result.problem.ok() || !confirmLosingData()) return;
    // The imported task replaces the session's task whole and is shown as untitled, so Save asks
    // for a name.
    session_.task = std::move(imported);
    showUntitled();
    showImportSummary(result, this);
}

void MainWindow::exportCsv() {
    exportValueTableCsv(session_, this);
}

void MainWindow::saveTaskAs() {
    // Enabled before asking; saveTask disables it again if the dialog is cancelled and there is
    // still no file name.
    saveItem_->setEnabled(true);
    saveTask(SaveMode::NewName);
}

void MainWindow::autosave() {
    // When the save under way is itself an autosave, this period's autosave is dropped rather than
    // queued.
    if (saveUnderWay_) {
        // A failed autosave's message must not be stacked by the next period's autosave; the
        // user's save under way is followed by the autosave once it has ended.
        if (!autosaving_) autosavePending_ = true;
        return;
    }
    saveTask(SaveMode::Autosave);
}

void MainWindow::openRecentFile(const QString& path) {
    // A missing file is only reported; its entry stays in the recent list.
    if (!QFileInfo::exists(path)) {
        dialogs().warning(this, QStringLiteral("Файл %1 не найден").arg(path));
        return;
    }
    openTask(path);
}

void MainWindow::moveToTopAndSave(const QString& path) {
    // The history file is rewritten after every change of order.
    recent_.moveToTop(path);
    refreshHistoryMenu();
    saveHistory();
}

void MainWindow::refreshHistoryMenu() {
    // The submenu is rebuilt from scratch on each call, so no entry outlives the list it came
    // from.
    historyMenu_->clear();
    const QStringList& entries = recent_.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString path = entries[i];
        QString caption = path;
        // Doubled ampersands show as one, so only the leading number is an accelerator; the second
        // entry "/d/a&b.lyr" shows as "2 /d/a&b.lyr" with the 2 underlined.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = historyMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        entry->setData(path);
        // The path is captured by value, so each entry opens its own file even after recent_
        // changes.
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    historyMenu_->setEnabled(!entries.isEmpty());
    // Both the submenu and its item in the File menu are disabled when the list is empty.
    historyMenu_->menuAction()->setEnabled(!entries.isEmpty());
}

void MainWindow::loadHistory() {
    kestrova::SealedRead read;
    const kestrova::Status status =
        readSideFile(session_, historyName, kestrova::SealedFileRole::History, read);
    // An outcome other than Read or Refused adds nothing and shows nothing.
    if (!status.ok())
        dialogs().error(this, messageText(status.message));
    else if (read.outcome == kestrova::SealedRead::Outcome::Refused)
        dialogs().error(this, messageText(read.message));
    else if (read.outcome == kestrova::SealedRead::Outcome::Read)
        for (const QString& path : readHistoryText(read.text))
            recent_.append(path);
    refreshHistoryMenu();
}

void MainWindow::saveHistory() {
    // An empty list is not written, so clearing the list relies on clearHistory removing the file.
    if (recent_.isEmpty()) return;
    const kestrova::Status status =
        writeSideFile(session_, historyName, historyText(recent_.entries()));
    if (!status.ok()) dialogs().error(this, notSavedText(QString::fromLatin1(historyName), status));
}

void MainWindow::clearHistory() {
    finishSaving(); // a save under way puts its file in the list first, as it began first
    recent_.clear();
    refreshHistoryMenu();
    const kestrova::Status status = removeProgramFile(session_, historyName);
    if (!status.ok()) dialogs().error(this, messageText(status.message));
}

void MainWindow::applySettings(const kestrova::Settings& settings) {
    autosaveTimer_->stop();
    // Stopped first so the new interval counts from now; it restarts only when autosave is on and
    // not held.
    autosaveTimer_->setInterval(static_cast<int>(kestrova::autosaveIntervalMs(settings)));
    autosaveOn_ = settings.autosave;
    if (autosaveOn_ && !autosaveHeld_) autosaveTimer_->start();
    // A new capacity shows in the History submenu at once.
    recent_.setCapacity(settings.recentFiles);
    refreshHistoryMenu();
}

void MainWindow::holdAutosave(bool held) {
    // The hold is kept so applySettings does not restart the timer while it lasts.
    autosaveHeld_ = held;
    if (held)
        autosaveTimer_->stop();
    else if (autosaveOn_)
        autosaveTimer_->start();
}

void MainWindow::enableEvaluationModes() {
    const bool hasRule = kestrova::hasRules(session_.task);
    byRulesItem_->setEnabled(hasRule);
    byBothItem_->setEnabled(hasRule);
}

void MainWindow::openRulesList() {
    // Only the name cell of row 1 is checked; when it is empty the rules list is not requested.
    if (session_.task.criteria.cell(1, kestrova::critNameCol).empty()) {
        dialogs().information(this, QStringLiteral("Критерии не определены"));
        return;
    }
    emit rulesListRequested();
}

bool MainWindow::confirmExit() {
    // With confirmExit off in the settings, closing never asks.
    return !session_.settings.confirmExit ||
           dialogs().confirm(this, QStringLiteral("Выйти из программы?"));
}

void MainWindow::exitProgram() {
    close();
}

// Every close passes here, both from the Exit item and from the window's close box.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    // No autosave may bring the file back before the program ends, and a save under way ends
    // first (its failure is still shown), so nothing is lost.
    autosaveTimer_->stop();
    autosavePending_ = false;
    finishSaving();
    // The autosave file is removed only on a confirmed close, after the last save has ended.
    kestrova::ignoreFailure(removeProgramFile(session_, autosaveName),
                            "a stale autosave is offered at the next start");
    event->accept();
}
