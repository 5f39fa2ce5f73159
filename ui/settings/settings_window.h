#pragma once
// SettingsWindow: the settings window ("Настройка"). Its controls show the settings in effect
// (Session::settings); "&Применить" writes them to Options.res and puts them into effect,
// "&Отмена", Esc and the close box put back those of Options.res (or the defaults).

#include "ui/common/window_base.h"

#include "settings/settings.h"

class QCheckBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QToolButton;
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
    void FormCreate();

    void reject() override; // "&Отмена", Esc and the close box

  signals:
    // The session's settings are to be put into effect (autosave, recent-files capacity).
    void settingsApplied(const kestrova::Settings& settings);
    // "&Применить" has stored the settings: the recent-files list is to be stored too.
    void settingsSaved();
    // "&Удалить историю": the recent-files list is to be emptied now.
    void clearHistoryRequested();

  private:
    void Button1Click(); // "&Применить"
    void CheckBox1Click();
    void showSettings(const kestrova::Settings& settings);
    kestrova::Settings shownSettings() const;
    void putIntoEffect();

    QTabWidget* pages_ = nullptr;
    QCheckBox* checkBox1_ = nullptr; // autosave
    QCheckBox* checkBox2_ = nullptr; // Pareto set first
    QCheckBox* checkBox3_ = nullptr; // confirm exit
    QWidget* panel2_ = nullptr;
    QSpinBox* minutes_ = nullptr;     // CurrencyEdit1
    QSpinBox* recentCount_ = nullptr; // CurrencyEdit2
    QListWidget* sections_ = nullptr; // CheckListBox1
};
