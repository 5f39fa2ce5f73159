#pragma once
// CategoryPicker: the category and value picker beside the verbal values window. It chooses the
// criterion's category (a change of an existing one resets the criterion's values and deletes
// its rules, after the user agrees) and the word of one alternative, whose weight becomes the
// alternative's value. It keeps no data of its own.

#include "ui/common/window_base.h"

namespace kestrova {
struct ct;
}
class QLabel;
class VerbalValuesWindow;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class CategoryPicker : public KestrovaWindow {
    Q_OBJECT
  public:
    // A companion of `verbal`, created by it.
    CategoryPicker(Session& session, VerbalValuesWindow& verbal);

    // Esc and the close box.
    void reject() override {} // no cancel button: Esc closes nothing here

    void FormShowing();             // fills the lists for the criterion being edited
    void ListBox1Click();           // browsing a category
    void ListBox1KeyPress(int key); // Enter: choosing the selected category
    // Enter from a name box of the verbal window: opens the word choice for its alternative;
    // Enter in the word list (nameBox nullptr): the chosen word becomes the value.
    void ListBox2KeyPress(QLineEdit* nameBox, int key);
    void BitBtn1Click(); // "&Словарь"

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
    void listWords(const kestrova::ct* category);
    void selectCategory(const QString& name);
    void FormDeactivate();

    VerbalValuesWindow& verbal_;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
