#pragma once
// The import window "Импорт из CSV": what a CSV value table will bring before the task is
// replaced. It shows the table as read and one settings row per criterion column (type,
// direction or the two range values, weight, and for a verbal column its category: one of the
// dictionary or a new one from the column's words, whose order and weights are set in a small
// list); settings the file did not give are marked as guesses until the user confirms or changes
// them. The problems the settings leave are listed under the table, each a link that selects its
// cell; "&Импортировать" stays disabled while one remains. A dialog: the plan in, the settings
// chosen out.

#include "ui/common/window_base.h"

#include "storage/csv_import.h"

#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

class CsvImportWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    CsvImportWindow(Session& session, QWidget* parent);

    // Shows `plan`, read from `fileName`, modally. True on "&Импортировать" (no problem is left
    // and `plan` holds the settings chosen); false on "Отмена", Esc or the close box, `plan`
    // then as it came.
    bool review(kestrova::CsvImportPlan& plan, const QString& fileName);

  protected:
    // Esc closes as "Отмена" once the key's own handling has ended.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The controls of one criterion column.
    struct SettingsRow {
        QLabel* name = nullptr;
        QComboBox* type = nullptr;
        QComboBox* direction = nullptr;
        QLineEdit* best = nullptr;
        QLineEdit* worst = nullptr;
        QLineEdit* weight = nullptr;
        QComboBox* category = nullptr;
        QPushButton* words = nullptr;
    };

    void buildControls();
    QGroupBox* buildWordsBox();
    void fillTable();
    void fillSettings();
    void addSettingsRow(std::size_t c);
    void connectSettingsRow(std::size_t c);
    void setTabOrderOfControls();
    // Puts column `c`'s settings into its controls.
    void showSettings(std::size_t c);
    // The problems, the guess marks and the import button after a change.
    void refresh();
    void selectCell(const QString& link);
    void chooseType(std::size_t c, int index);
    void chooseDirection(std::size_t c, int index);
    void editBound(std::size_t c, bool best, const QString& text);
    void chooseCategory(std::size_t c, int index);
    void confirmGuesses();
    // The new category's words of column `c` in the list under the settings.
    void showWords(std::size_t c);
    void fillWords(int current);
    void moveWord(int step);
    void setWordWeight(int weight);
    void spreadWeights();

    kestrova::CsvImportPlan plan_;
    std::vector<SettingsRow> rows_;
    std::size_t wordsColumn_ = 0;
    bool showing_ = false; // controls being filled: their signals change nothing
    QLabel* fileLabel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QWidget* settingsPanel_ = nullptr;
    QGridLayout* settingsGrid_ = nullptr;
    QGroupBox* wordsBox_ = nullptr;
    QListWidget* wordsList_ = nullptr;
    QSpinBox* wordWeight_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* evenButton_ = nullptr;
    QLabel* problemsLabel_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
