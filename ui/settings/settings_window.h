#pragma once
// The settings window ("Настройка"). Its controls show the settings in effect
// (Session::settings); "&Применить" writes them to Options.res and puts them into effect,
// "&Отмена", Esc and the close box put back those of Options.res (or the defaults).

#include "ui/common/window_base.h"

#include "settings/settings.h"

class QCheckBox;
class QHBoxLayout;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QWidget;

// A pair of up and down arrow buttons beside a numeric field.
class SpinButton : public QWidget {
    Q_OBJECT
  public:
    SpinButton(const QString& name, QWidget* parent);

  signals:
    void upClicked();
    void downClicked();
};

class SettingsWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    SettingsWindow(Session& session, QWidget* parent);

    // Reads Options.res (a damaged one is reported and deleted) or takes the defaults, shows
    // them and puts them into effect. Runs at start-up and again on cancelling.
    void loadSettings();

    void reject() override; // "&Отмена", Esc and the close box

  signals:
    // The session's settings are to be put into effect (autosave, recent-files capacity).
    void settingsApplied(const kestrova::Settings& settings);
    // "&Применить" has stored the settings: the recent-files list is to be stored too.
    void settingsSaved();
    // "&Удалить историю": the recent-files list is to be emptied now.
    void clearHistoryRequested();

  private:
    QWidget* buildGeneralPage();
    QHBoxLayout* buildAutosaveRow(QWidget* page);
    QHBoxLayout* buildHistoryRow(QWidget* page);
    QWidget* buildReportPage();
    QHBoxLayout* buildButtons();
    // The settings of Options.res, or the defaults when it is missing, refused or damaged
    // (a damaged one is reported and deleted).
    kestrova::Settings readOptionsFile();
    void applyAndSave();  // "&Применить"
    void enableMinutes(); // the minutes take input only with autosave on
    void showSettings(const kestrova::Settings& settings);
    kestrova::Settings shownSettings() const;
    void putIntoEffect();

    QTabWidget* pages_ = nullptr;
    QCheckBox* autosaveBox_ = nullptr;
    QCheckBox* paretoFirstBox_ = nullptr;
    QCheckBox* confirmExitBox_ = nullptr;
    QWidget* minutesPanel_ = nullptr;
    QSpinBox* minutesField_ = nullptr;
    QSpinBox* recentFilesField_ = nullptr;
    QListWidget* sectionsList_ = nullptr;
};
