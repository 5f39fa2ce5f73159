#pragma once
// The category and value picker beside the verbal values window. It chooses the criterion's
// category (a change of an existing one resets the criterion's values and deletes its rules,
// after the user agrees) and the word of one alternative, whose weight becomes the alternative's
// value. It keeps no data of its own.

#include "ui/common/window_base.h"

#include <string>

namespace kestrova {
struct crit;
struct ct;
} // namespace kestrova
class QLabel;
class QLineEdit;
class QListWidget;
class QPalette;
class QTableWidget;
class VerbalValuesWindow;

class CategoryPicker : public KestrovaWindow {
    Q_OBJECT
  public:
    // A companion of `verbal`, created by it.
    CategoryPicker(Session& session, VerbalValuesWindow& verbal);

    // Esc and the close box.
    void reject() override {} // no cancel button: Esc closes nothing here

    // "&Выбрать", Enter or a double-click in the category list: the selected category becomes
    // the criterion's.
    void chooseSelectedCategory();
    // Enter or a double-click on a name box of the verbal window: the word list takes the focus,
    // at the word the alternative has. Without a category the user is told so, and the name box
    // keeps the keyboard.
    void openWordChoice(QLineEdit* nameBox);
    // Enter or a double-click in the word list: the selected word becomes the value of the
    // alternative whose name box had the focus.
    void chooseWord();
    // The categories panel with `category` selected in the list, which takes the focus.
    void showCategories(const QString& category);
    // The categories panel for a criterion without a category; word choice is off.
    void askForCategory();
    // Stands beside the verbal window: left edge at its right edge, bottom edges level.
    void followVerbal();

  signals:
    // "&Словарь": the dictionary editor is to run now; the lists are filled again afterwards.
    void dictionaryRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWordsPanel(const QPalette& listPalette);
    void buildCategoriesPanel(const QPalette& listPalette);
    // Fills the lists for the criterion being edited.
    void fillLists();
    // The criterion's own category: its name in the heading, selected in the list, its words.
    void showOwnCategory(const kestrova::crit& criterion);
    // Shows the words of the category selected in the list.
    void browseCategory();
    // Gives `criterion` the category `chosen`; a change of the one it has asks first.
    void giveCategory(kestrova::crit& criterion, const std::string& chosen);
    void openDictionary();
    void endWordChoice();
    void listWords(const kestrova::ct* category);
    void selectCategory(const QString& name);

    VerbalValuesWindow& verbal_;
    QWidget* wordsPanel_;
    QWidget* categoriesPanel_;
    QLabel* wordsTitle_; // the category whose words are shown
    QListWidget* categoryList_;
    QListWidget* wordList_;
    QTableWidget* wordMarks_; // "*" beside the category's marked word
};
