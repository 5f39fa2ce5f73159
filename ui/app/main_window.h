#pragma once
// MainWindow: the main window of the desktop program: its menus reach every other window, the file
// commands and the evaluation, and it carries the session's caption (the only holder of the
// task's file name), the recent-files list and the autosave timer.

#include "ui/session/recent_files.h"

#include <QMainWindow>

enum class MenuIcon;
class CsvImportWindow;
class QAction;
class QMenu;
class QStatusBar;
class QTimer;
class Session;
class TaskWriter;

namespace kestrova {
struct Settings;
struct Status;
enum class EvaluationMode;
} // namespace kestrova

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // Enables or disables the menu items "&Отчёт" and "&Анализ чувствительности" (the results
    // window enables them on closing).
    void setReportEnabled(bool enabled);

    // The task's file: the caption after "Kestrova - "; empty while the task has none.
    QString currentFileName() const;

    // What a save writes: the task's file (asking for a name when it has none), a file under a
    // name the user chooses ("С&охранить как"), or "~auto.lyr" in the program folder, which
    // changes neither the caption nor the recent files. The file is written in the background
    // with the task as it is when the save starts; the caption and the recent files follow
    // once it has been written, and a failure is shown then.
    enum class SaveMode { CurrentFile, NewName, Autosave };
    void saveTask(SaveMode mode);
    // From the start of a save until its outcome has been shown.
    bool saving() const { return saveUnderWay_; }
    // Keeps the windows painted, holding back the user's input, until no save is under way.
    // Every command that replaces the task or its file, and the exit, waits so first.
    void finishSaving();
    void saveTaskAs(); // "С&охранить как"
    // "&Загрузить": opens `path`, or the file the user chooses when `path` is empty.
    void openTask(const QString& path = {});
    void newTask(); // "&Новый", after the user agrees to lose unsaved data
    // "&Импорт из CSV…": a new task from the value table the user chooses, put in place of the
    // task only when the file was taken whole and the user agrees to lose unsaved data; the
    // task is then untitled as after "&Новый".
    void importCsv();
    // The window that shows an import before the task is replaced (created with the others).
    void setCsvImportWindow(CsvImportWindow* window) { csvImportWindow_ = window; }
    void exportCsv();   // "&Экспорт в CSV…": the value table
    void autosave();    // the autosave timer's period
    void exitProgram(); // "&Выход": asks when the settings say so, then closes the program
    // A recent-files entry: opens it, or warns when its file is gone (the entry stays).
    void openRecentFile(const QString& path);
    // Opens "~auto.lyr" at start-up: the restored task stays untitled and the recent files
    // stay as they are. False when it could not be read (the failure has been shown).
    bool restoreAutosave();

    // Fills the recent-files list from History.res (once, when the program starts).
    void loadHistory();
    // Writes the recent-files list to History.res; an empty list leaves the file alone.
    void saveHistory();
    // Empties the recent-files list and deletes History.res at once.
    void clearHistory();
    const RecentFiles& recentFiles() const { return recent_; }

    // Puts the settings' autosave period and on/off and the recent-files capacity into effect.
    void applySettings(const kestrova::Settings& settings);
    const QTimer& autosaveTimer() const { return *autosaveTimer_; }
    // While held, the autosave does not run, so it cannot overwrite "~auto.lyr" while the
    // start-up still offers to restore it; releasing restarts it when the settings say so.
    void holdAutosave(bool held);

    // "~auto.lyr" in the program folder.
    QString autosavePath() const;

  signals:
    // Menu commands that open another window (the rules list once the task has criteria).
    void alternativesEditorRequested();
    void criteriaEditorRequested();
    void rulesListRequested();
    void dictionaryEditorRequested();
    void settingsWindowRequested();
    // "О&ценка" in one of its modes, and "&Отчёт".
    void evaluationRequested(kestrova::EvaluationMode mode);
    void reportRequested();
    // "&Анализ чувствительности" of the evaluation just made.
    void sensitivityRequested();
    // "&Содержание": the guide at its first page.
    void guideRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildFileMenu();
    void buildDataMenu();
    void buildServiceMenu();
    void buildHelpMenu();
    void showAbout(); // "&О программе"
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, MenuIcon icon,
                     const QKeySequence& shortcut = {});
    // True when the task of `path` is in memory; a failure is shown in a box.
    bool loadTask(const QString& path, bool restoringAutosave);
    void startWrite(const QString& path, SaveMode mode, bool askedName);
    // The outcome of the write under way, back on this thread.
    void taskWritten(const QString& path, const kestrova::Status& status);
    void showSaving(const QString& path);
    void showSavingStatus();
    void showSaved();
    QString askSaveName();
    void setCaptionFile(const QString& path);
    void moveToTopAndSave(const QString& path);
    void refreshHistoryMenu();
    // "О&ценка" offers the modes with rules only when the task has rules.
    void enableEvaluationModes();
    void openRulesList(); // "П&равила", once the task has criteria
    bool confirmExit();
    bool confirmLosingData();
    // The task just replaced has no file: the bare caption, no "&Сохранить", no report.
    void showUntitled();

    Session& session_;
    RecentFiles recent_;
    QTimer* autosaveTimer_ = nullptr;
    QAction* saveItem_ = nullptr;
    QAction* reportItem_ = nullptr;
    QAction* sensitivityItem_ = nullptr;
    QMenu* historyMenu_ = nullptr;
    CsvImportWindow* csvImportWindow_ = nullptr;
    QAction* byRulesItem_ = nullptr;
    QAction* byBothItem_ = nullptr;
    TaskWriter* writer_ = nullptr;
    QTimer* savingNotice_ = nullptr; // shows the status line once a save takes a while
    QStatusBar* savingStatus_ = nullptr;
    QString savingText_;
    bool saveUnderWay_ = false;
    bool autosaving_ = false;      // the save under way is an autosave
    bool namedAnew_ = false;       // the save under way writes a name the user just chose
    bool autosavePending_ = false; // the autosave's period came while the user's save ran
    bool autosaveOn_ = false;
    bool autosaveHeld_ = false;
};
