#pragma once
// MainWindow: the main window of the desktop program: its menus reach every other window, the file
// commands and the evaluation, and it carries the session's caption (the only holder of the
// task's file name), the recent-files list and the autosave timer.
//
// The save and open commands take their variant from the preset file name of their dialog,
// which a caller sets right before running the command and the command clears: for save, "1"
// asks for a new name (Save As), "2" writes "~auto.lyr" in the program folder (autosave), and
// anything else saves to the current file or asks when there is none; for open, a path opens
// that file without asking and an empty preset asks.

#include "ui/session/recent_files.h"

#include <QMainWindow>

enum class MenuIcon;
struct EvaluationWindows;
class QAction;
class QMenu;
class QTimer;
class Session;
struct ProgramWindows;

namespace kestrova {
struct Settings;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Session& session, ProgramWindows& windows, QWidget* parent = nullptr);

    // Enables or disables the menu item "&Отчёт" (the results window enables it on closing).
    void setReportEnabled(bool enabled);

    // The task's file: the caption after "Kestrova - "; empty while the task has none.
    QString currentFileName() const;

    void setSavePreset(const QString& preset) { savePreset_ = preset; }
    void setOpenPreset(const QString& preset) { openPreset_ = preset; }

    void N7Click();     // save, Save As or autosave, by the save preset
    void N8Click();     // open the preset file or the one the user chooses
    void N9Click();     // New
    void N10Click();    // Save As
    void Timer1Timer(); // autosave
    void Exit1Click();  // asks when the settings say so, then closes the program
    // A recent-files entry: opens it, or warns when its file is gone (the entry stays).
    void MRUManager1Click(const QString& path);
    // Opens "~auto.lyr" at start-up: the restored task stays untitled and the recent files
    // stay as they are.
    void restoreAutosave();

    // Fills the recent-files list from History.res (once, when the program starts).
    void LoadHistory();
    // Writes the recent-files list to History.res; an empty list leaves the file alone.
    void SaveHistory();
    // Empties the recent-files list and deletes History.res at once.
    void clearHistory();
    const RecentFiles& recentFiles() const { return recent_; }

    // Puts the settings' autosave period and on/off and the recent-files capacity into effect.
    void applySettings(const kestrova::Settings& settings);
    const QTimer& autosaveTimer() const { return *timer1_; }
    // While held, the autosave does not run, so it cannot overwrite "~auto.lyr" while the
    // start-up still offers to restore it; releasing restarts it when the settings say so.
    void holdAutosave(bool held);

    // "~auto.lyr" in the program folder.
    QString autosavePath() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, MenuIcon icon,
                     const QKeySequence& shortcut = {});
    void openTask(bool restoringAutosave);
    bool writeTask(const QString& path);
    QString askSaveName();
    void setCaptionFile(const QString& path);
    void moveToTopAndSave(const QString& path);
    void refreshHistoryMenu();
    void Evalute1Click();
    EvaluationWindows evaluationWindows() const;
    void Rules1Click();
    bool confirmExit();

    Session& session_;
    ProgramWindows& windows_;
    RecentFiles recent_;
    QString savePreset_;
    QString openPreset_;
    QTimer* timer1_ = nullptr;
    QAction* n7_ = nullptr;  // "&Сохранить"
    QAction* n11_ = nullptr; // "&Отчёт"
    QMenu* n15_ = nullptr;   // "&История"
    QAction* n4_ = nullptr;  // by rules
    QAction* n5_ = nullptr;  // by criteria and rules
    bool autosaving_ = false;
    bool autosaveOn_ = false;
    bool autosaveHeld_ = false;
};
