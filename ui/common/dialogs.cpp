#include "ui/common/dialogs.h"

#include "ui/common/keyboard_return.h"
#include "ui/common/window_frame.h"
#include "ui/common/window_stacking.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Runs a modal dialog over the program's windows; closed, it gives the keyboard back to the
// window and the control that had it.
template <typename Run> auto runOverWindows(Run run) {
    const KeyboardReturn back;
    noteWindowOpening();
    const auto result = run();
    back.giveBack();
    return result;
}

// A message box that comes back at once when the window manager minimises it.
class MessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void changeEvent(QEvent* event) override {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) bringBackWhenMinimised(this);
    }
};

bool box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
         bool question) {
    MessageBox message(icon, title, text, QMessageBox::NoButton, parent);
    // A fixed box: a close box only, no minimise or maximise.
    message.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    QPushButton* yes = nullptr;
    if (!question) {
        message.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    } else {
        yes = message.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
        QPushButton* no = message.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
        message.setDefaultButton(yes);
        message.setEscapeButton(no);
    }
    // A box without a shown window of the program to stand over (at start-up) stands in the
    // middle of the screen, not where the window manager puts a window without a place.
    if (!parent || !parent->isVisible()) {
        message.adjustSize();
        centreOnScreen(&message);
    }
    standAboveCompanion(&message);
    runOverWindows([&] { return message.exec(); });
    return !question || message.clickedButton() == yes;
}

// Qt's own save dialog (never the desktop's native one, which would bypass accept() and know
// nothing of the default extension). The extension follows the chosen file type and is put on
// the typed name before Qt checks it, so Qt's question about replacing an existing file names
// the file that will be written.
class SaveDialog : public QFileDialog {
  public:
    SaveDialog(QWidget* parent, const SaveFileRequest& request)
        : QFileDialog(parent), refuseReadOnly_(request.refuseReadOnly) {
        setOption(QFileDialog::DontUseNativeDialog);
        setWindowTitle(request.caption);
        if (!request.folder.isEmpty()) setDirectory(request.folder);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilters(request.fileTypes);
        if (request.fileTypes.contains(request.fileType)) selectNameFilter(request.fileType);
        followFileType(selectedNameFilter());
        connect(this, &QFileDialog::filterSelected, this,
                [this](const QString& fileType) { followFileType(fileType); });
    }

    void accept() override {
        followFileType(selectedNameFilter());
        putExtensionOnTypedName();
        const QString chosen = selectedFiles().value(0);
        const QFileInfo info(chosen);
        if (!chosen.isEmpty() && !info.isDir()) {
            if (!QFileInfo(info.absolutePath()).isDir()) {
                refuse(QStringLiteral("Папка %1 не найдена.")
                           .arg(QDir::toNativeSeparators(info.absolutePath())));
                return;
            }
            if (refuseReadOnly_ && isReadOnlyFile(chosen)) {
                refuse(QStringLiteral("Файл %1 доступен только для чтения.\n"
                                      "Выберите другое имя файла.")
                           .arg(info.fileName()));
                return;
            }
        }
        QFileDialog::accept(); // asks before replacing an existing file
    }

  private:
    void followFileType(const QString& fileType) { setDefaultSuffix(fileTypeSuffix(fileType)); }

    // Qt passes over a bare name that happens to be a folder in the program's working folder
    // (not the dialog's); the extension goes on the typed name here, where the user sees it.
    void putExtensionOnTypedName() {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || defaultSuffix().isEmpty()) return;
        const QString typed = edit->text();
        if (typed.isEmpty() || typed.contains(QLatin1Char('"'))) return;
        const QFileInfo info(directory(), typed);
        if (info.fileName().contains(QLatin1Char('.')) || info.isDir()) return;
        edit->setText(typed + QLatin1Char('.') + defaultSuffix());
    }
    // The dialog stays open for another name.
    void refuse(const QString& text) {
        box(this, QMessageBox::Warning, QStringLiteral("Предупреждение"), text, false);
    }

    bool refuseReadOnly_;
};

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
        return runOverWindows(
            [&] { return QFileDialog::getOpenFileName(parent, caption, folder, filter); });
    }
    QString saveFile(QWidget* parent, SaveFileRequest& request) override {
        SaveDialog dialog(parent, request);
        standAboveCompanion(&dialog);
        if (runOverWindows([&] { return dialog.exec(); }) != QDialog::Accepted) return QString();
        request.fileType = dialog.selectedNameFilter();
        return dialog.selectedFiles().value(0);
    }

    bool chooseFont(QWidget* parent, QFont& font) override {
        bool ok = false;
        const QFont chosen =
            runOverWindows([&] { return QFontDialog::getFont(&ok, font, parent); });
        if (ok) font = chosen;
        return ok;
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionAvailable,
                       bool& selectionOnly) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAvailable);
        if (runOverWindows([&] { return dialog.exec(); }) != QDialog::Accepted) return false;
        selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
        return true;
    }
};

std::unique_ptr<DialogService>& installed() {
    static std::unique_ptr<DialogService> service = std::make_unique<QtDialogService>();
    return service;
}

} // namespace

QString fileTypeSuffix(const QString& fileType) {
    // The patterns stand in the last parentheses, or make the whole text when there are none.
    QString patterns = fileType;
    const qsizetype open = fileType.lastIndexOf(QLatin1Char('('));
    const qsizetype close = fileType.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open) patterns = fileType.mid(open + 1, close - open - 1);
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    const QString suffix = first.mid(dot + 1);
    const bool wildcard = suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'));
    return wildcard ? QString() : suffix;
}

bool isReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    // The owner's write bit is the file's read-only mark; it counts even for a user (root) whom
    // the system would let write anyway.
    return info.isFile() &&
           (!info.permissions().testFlag(QFileDevice::WriteOwner) || !info.isWritable());
}

DialogService& dialogs() {
    return *installed();
}

void setDialogService(std::unique_ptr<DialogService> service) {
    installed() = service ? std::move(service) : std::make_unique<QtDialogService>();
}
