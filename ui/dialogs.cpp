/*
 * Implements the dialog service with real Qt message boxes, file, font and print dialogs, and
 * keeps the service in use in a function-local static that starts as the real one. dialogs()
 * returns a reference to whatever is installed, and setDialogService replaces it. A null argument
 * puts a fresh real service back, so the held pointer is never null, though a reference taken
 * earlier dies with the service it named.
 */
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Message boxes, file, font and print dialogs shown for real.
class QtDialogService : public DialogService {
  public:
    void information(QWidget* parent, const QString& text) override {
        box(parent, QMessageBox::Information, QStringLiteral("Информация"), text, false);
    }
    void error(QWidget* parent, const QString& text) override {
        box(parent, QMessageBox::Critical, QStringLiteral("Ошибка"), text, false);
    }
    void warning(QWidget* parent, const QString& text) override {
        box(parent, QMessageBox::Warning, QStringLiteral("Предупреждение"), text, false);
    }
    bool warningYesNo(QWidget* parent, const QString& text) override {
        return box(parent, QMessageBox::Warning, QStringLiteral("Предупреждение"), text, true);
    }
    bool confirm(QWidget* parent, const QString& text) override {
        return box(parent, QMessageBox::Question, QStringLiteral("Подтверждение"), text, true);
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter, QString* selectedFilter) override {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter);
    }

    bool chooseFont(QWidget* parent, QFont& font) override {
        bool ok = false;
        // The caller's font is overwritten only when the choice is accepted, so a cancel leaves it
        // untouched.
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok) font = chosen;
        return ok;
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionAvailable,
                       bool& selectionOnly) override {
        QPrintDialog dialog(&printer, parent);
        // The Selection range is offered only when the caller says a selection exists.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAvailable);
        // selectionOnly is written only after the dialog is accepted, so a cancel leaves the
        // caller's value.
        if (dialog.exec() != QDialog::Accepted) return false;
        selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
        return true;
    }

  private:
    static bool box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                    const QString& text, bool question) {
        // With NoButton, only the buttons added below appear, each with its caption set here.
        QMessageBox message(icon, title, text, QMessageBox::NoButton, parent);
        if (!question) {
            message.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            message.exec();
            return true;
        }
        QPushButton* yes = message.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton* no = message.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        // Enter answers Yes and Esc or the close box answers No, so any answer but Yes makes the
        // question return false.
        message.setDefaultButton(yes);
        message.setEscapeButton(no);
        message.exec();
        return message.clickedButton() == yes;
    }
};

std::unique_ptr<DialogService>& installed() {
    static std::unique_ptr<DialogService> service = std::make_unique<QtDialogService>();
    return service;
}

} // namespace

DialogService& dialogs() {
    return *installed();
}

void setDialogService(std::unique_ptr<DialogService> service) {
    installed() = service ? std::move(service) : std::make_unique<QtDialogService>();
}
