#include "ui/app/main_window.h"

#include "model/codepage.h"
#include "model/evaluation.h"
#include "model/task.h"
#include "settings/settings.h"
#include "ui/app/program_windows.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/shell_icons.h"
#include "ui/dictionary/dictionary_editor.h"
#include "ui/editors/alternatives_editor.h"
#include "ui/editors/criteria_editor.h"
#include "ui/results/evaluation_commands.h"
#include "ui/rules/rules_list.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"
#include "ui/settings/settings_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>

namespace {

const QString programTitle = QStringLiteral("Kestrova");
const QString captionPrefix = QStringLiteral("Kestrova - ");
const QString dialogTitle = QStringLiteral("Выберите имя файла");
const QString taskFilter = QStringLiteral("Файлы сохранений (*.lyr)");
const QString askNewName = QStringLiteral("1");
const QString autosaveRequest = QStringLiteral("2");
constexpr const char* historyName = "History.res";
constexpr const char* autosaveName = "~auto.lyr";

bool isDamagedFile(const kestrova::Status& status) {
    return status.kind == kestrova::StatusKind::Refused ||
           status.kind == kestrova::StatusKind::Layout;
}

// A file that could not be written, with the file layer's reason.
QString notSavedText(const QString& path, const kestrova::Status& status) {
    return QStringLiteral("Файл %1 не сохранён:\n%2").arg(path, messageText(status.message));
}

} // namespace

MainWindow::MainWindow(Session& session, ProgramWindows& windows, QWidget* parent)
    : QMainWindow(parent), session_(session), windows_(windows) {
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

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(60000);
    connect(timer1_, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    buildMenus();
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, MenuIcon icon,
                             const QKeySequence& shortcut) {
    QAction* item = menu->addAction(menuIcon(icon), caption);
    item->setParent(this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("File1"));
    connect(addItem(file, "N9", QStringLiteral("&Новый"), MenuIcon::New,
                    QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::N9Click);
    n7_ = addItem(file, "N7", QStringLiteral("&Сохранить"), MenuIcon::Save,
                  QKeySequence(Qt::CTRL | Qt::Key_S));
    n7_->setEnabled(false);
    connect(n7_, &QAction::triggered, this, &MainWindow::N7Click);
    connect(addItem(file, "N10", QStringLiteral("С&охранить как"), MenuIcon::SaveAs,
                    QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2)),
            &QAction::triggered, this, &MainWindow::N10Click);
    connect(addItem(file, "N8", QStringLiteral("&Загрузить"), MenuIcon::Open,
                    QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::N8Click);
    file->addSeparator();
    n15_ = file->addMenu(menuIcon(MenuIcon::History), QStringLiteral("&История"));
    n15_->setObjectName(QStringLiteral("N15"));
    refreshHistoryMenu();
    file->addSeparator();
    connect(addItem(file, "Exit1", QStringLiteral("&Выход"), MenuIcon::Exit,
                    QKeySequence(Qt::ALT | Qt::Key_X)),
            &QAction::triggered, this, &MainWindow::Exit1Click);

    QMenu* data = menuBar()->addMenu(QStringLiteral("&Данные"));
    data->setObjectName(QStringLiteral("Data1"));
    connect(addItem(data, "Alternatives1", QStringLiteral("&Альтернативы"), MenuIcon::Alternatives),
            &QAction::triggered, this, [this] { windows_.alternativesEditor->exec(); });
    connect(addItem(data, "Criteria1", QStringLiteral("Кри&терии"), MenuIcon::Criteria),
            &QAction::triggered, this, [this] { windows_.criteriaEditor->exec(); });
    connect(addItem(data, "Rules1", QStringLiteral("П&равила"), MenuIcon::Rules),
            &QAction::triggered, this, &MainWindow::Rules1Click);
    QMenu* evaluation = data->addMenu(menuIcon(MenuIcon::Evaluation), QStringLiteral("О&ценка"));
    evaluation->setObjectName(QStringLiteral("Evalute1"));
    connect(evaluation, &QMenu::aboutToShow, this, &MainWindow::Evalute1Click);
    const auto evaluate = [this](kestrova::EvaluationMode mode) {
        return [this, mode] { runEvaluationCommand(session_, evaluationWindows(), this, mode); };
    };
    connect(addItem(evaluation, "N3", QStringLiteral("По &критериям"), MenuIcon::Criteria),
            &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Criteria));
    n4_ = addItem(evaluation, "N4", QStringLiteral("По &правилам"), MenuIcon::Rules);
    connect(n4_, &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Rules));
    n5_ =
        addItem(evaluation, "N5", QStringLiteral("По критериям &и правилам"), MenuIcon::Evaluation);
    connect(n5_, &QAction::triggered, this, evaluate(kestrova::EvaluationMode::Both));
    n11_ = addItem(data, "N11", QStringLiteral("&Отчёт"), MenuIcon::Report);
    n11_->setEnabled(false);
    connect(n11_, &QAction::triggered, this,
            [this] { buildAndShowReport(session_, *windows_.reportWindow, this); });

    QMenu* service = menuBar()->addMenu(QStringLiteral("&Сервис"));
    service->setObjectName(QStringLiteral("Service1"));
    service->setToolTipsVisible(true);
    connect(addItem(service, "N17", QStringLiteral("С&ловарь"), MenuIcon::Dictionary),
            &QAction::triggered, this, [this] { windows_.dictionaryEditor->exec(); });
    service->addSeparator();
    QAction* settings = addItem(service, "N13", QStringLiteral("&Настройка"), MenuIcon::Settings);
    const QString hint =
        QStringLiteral("Находить парето-оптимальное множество перед обработкой данных");
    settings->setToolTip(hint);
    settings->setStatusTip(hint);
    connect(settings, &QAction::triggered, this, [this] { windows_.settingsWindow->exec(); });

    // Alt+F4 is bound to a command that does nothing, so it closes no window of the program.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* altF4 = popup->addAction(QString());
    altF4->setObjectName(QStringLiteral("N2"));
    altF4->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    altF4->setShortcutContext(Qt::ApplicationShortcut);
    addAction(altF4);
}

void MainWindow::setReportEnabled(bool enabled) {
    n11_->setEnabled(enabled);
}

QString MainWindow::currentFileName() const {
    const QString caption = windowTitle();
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
    if (!currentFileName().isEmpty()) request.folder = QFileInfo(currentFileName()).path();
    request.fileTypes = QStringList{taskFilter};
    request.fileType = taskFilter;
    request.refuseReadOnly = true;
    return dialogs().saveFile(this, request);
}

bool MainWindow::writeTask(const QString& path) {
    const kestrova::Status status = writeTaskFile(session_, path);
    if (status.ok()) return true;
    dialogs().error(this, notSavedText(path, status));
    return false;
}

void MainWindow::N7Click() {
    const bool autosave = savePreset_ == autosaveRequest;
    QString path = autosave                    ? autosavePath()
                   : savePreset_ == askNewName ? savePreset_
                                               : currentFileName();
    savePreset_.clear();
    const bool askName = path == askNewName || path.isEmpty();
    if (askName) {
        path = askSaveName();
        if (path.isEmpty()) {
            if (currentFileName().isEmpty()) n7_->setEnabled(false);
            return;
        }
    }
    if (!writeTask(path)) return;
    if (autosave) return;
    // Save As takes the task's old name out of the recent files once the new file exists.
    if (askName) recent_.removeOne(currentFileName());
    setCaptionFile(path);
    moveToTopAndSave(path);
}

void MainWindow::N8Click() {
    openTask(false);
}

void MainWindow::restoreAutosave() {
    openPreset_ = autosavePath();
    openTask(true);
}

void MainWindow::openTask(bool restoringAutosave) {
    if (openPreset_.isEmpty())
        openPreset_ = dialogs().openFileName(this, dialogTitle, QString(), taskFilter);
    const QString path = openPreset_;
    openPreset_.clear();
    if (path.isEmpty()) return;
    const kestrova::Status status = readTaskFile(session_, path, this);
    if (!status.ok()) {
        dialogs().error(this, isDamagedFile(status) ? QStringLiteral("Файл повреждён")
                                                    : messageText(status.message));
        return;
    }
    n7_->setEnabled(true);
    if (!restoringAutosave) {
        setCaptionFile(path);
        moveToTopAndSave(path);
    }
    setReportEnabled(false);
}

void MainWindow::N9Click() {
    if (!dialogs().confirm(this, QStringLiteral("Несохранённые данные будут утеряны"))) return;
    kestrova::ResetTaskGrids(session_.task);
    kestrova::freeTask(session_.task);
    session_.task.ctList = loadDictionary(session_, this);
    setWindowTitle(programTitle);
    n7_->setEnabled(false);
    session_.task.byCriteria = false;
    session_.task.byRules = false;
    setReportEnabled(false);
    openPreset_.clear();
}

void MainWindow::N10Click() {
    savePreset_ = askNewName;
    n7_->setEnabled(true);
    N7Click();
}

void MainWindow::Timer1Timer() {
    // A failed autosave's message must not be stacked by the next period's autosave.
    if (autosaving_) return;
    autosaving_ = true;
    const QString kept = savePreset_;
    savePreset_ = autosaveRequest;
    N7Click();
    savePreset_ = kept;
    autosaving_ = false;
}

void MainWindow::MRUManager1Click(const QString& path) {
    if (!QFileInfo::exists(path)) {
        dialogs().warning(this, QStringLiteral("Файл %1 не найден").arg(path));
        return;
    }
    openPreset_ = path;
    N8Click();
}

void MainWindow::moveToTopAndSave(const QString& path) {
    recent_.moveToTop(path);
    refreshHistoryMenu();
    SaveHistory();
}

void MainWindow::refreshHistoryMenu() {
    n15_->clear();
    const QStringList& entries = recent_.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString path = entries[i];
        QString caption = path;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = n15_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { MRUManager1Click(path); });
    }
    n15_->setEnabled(!entries.isEmpty());
    n15_->menuAction()->setEnabled(!entries.isEmpty());
}

void MainWindow::LoadHistory() {
    kestrova::SealedRead read;
    const kestrova::Status status =
        readSideFile(session_, historyName, kestrova::SealedFileRole::History, read);
    if (!status.ok())
        dialogs().error(this, messageText(status.message));
    else if (read.outcome == kestrova::SealedRead::Outcome::Refused)
        dialogs().error(this, messageText(read.message));
    else if (read.outcome == kestrova::SealedRead::Outcome::Read)
        for (const QString& path : readHistoryText(read.text))
            recent_.append(path);
    refreshHistoryMenu();
}

void MainWindow::SaveHistory() {
    if (recent_.isEmpty()) return;
    const kestrova::Status status =
        writeSideFile(session_, historyName, historyText(recent_.entries()));
    if (!status.ok()) dialogs().error(this, notSavedText(QString::fromLatin1(historyName), status));
}

void MainWindow::clearHistory() {
    recent_.clear();
    refreshHistoryMenu();
    const kestrova::Status status = removeProgramFile(session_, historyName);
    if (!status.ok()) dialogs().error(this, messageText(status.message));
}

void MainWindow::applySettings(const kestrova::Settings& settings) {
    timer1_->stop();
    timer1_->setInterval(static_cast<int>(kestrova::autosaveIntervalMs(settings)));
    autosaveOn_ = settings.autosave;
    if (autosaveOn_ && !autosaveHeld_) timer1_->start();
    recent_.setCapacity(settings.recentFiles);
    refreshHistoryMenu();
}

void MainWindow::holdAutosave(bool held) {
    autosaveHeld_ = held;
    if (held)
        timer1_->stop();
    else if (autosaveOn_)
        timer1_->start();
}

EvaluationWindows MainWindow::evaluationWindows() const {
    return {windows_.paretoWindow, windows_.resultsWindow, windows_.detailedWindow,
            windows_.reportWindow};
}

void MainWindow::Evalute1Click() {
    const bool hasRule = kestrova::hasRules(session_.task);
    n4_->setEnabled(hasRule);
    n5_->setEnabled(hasRule);
}

void MainWindow::Rules1Click() {
    if (session_.task.criteria.cell(1, kestrova::critNameCol).empty()) {
        dialogs().information(this, QStringLiteral("Критерии не определены"));
        return;
    }
    windows_.rulesList->exec();
}

bool MainWindow::confirmExit() {
    return !session_.settings.confirmExit ||
           dialogs().confirm(this, QStringLiteral("Выйти из программы?"));
}

void MainWindow::Exit1Click() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    timer1_->stop(); // no autosave may bring the file back before the program ends
    removeProgramFile(session_, autosaveName);
    event->accept();
}
