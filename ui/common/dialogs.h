#pragma once
// The one way the program asks the user something or tells them: message boxes, file dialogs,
// the font dialog and the print dialog. The program installs the real service; the test suite
// installs a scripted one that records every text and answers as the test says.

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// What a save dialog is asked for. Every save dialog asks before it replaces an existing file
// and refuses a name in a folder that does not exist. A name typed without an extension gets
// the extension of the chosen file type inside the dialog, before those checks, so the
// question is about the very file that will be written: callers take the returned name as it
// is and add nothing to it.
struct SaveFileRequest {
    QString caption;
    QString folder;              // where the dialog starts; empty for the current folder
    QStringList fileTypes;       // "Text (*.ext)"; the first pattern gives the type's extension
    QString fileType;            // in/out: the chosen type; empty or unknown means the first
    bool refuseReadOnly = false; // a read-only file cannot be chosen
};

// The extension a file type gives to a name typed without one: "lyr" for
// "Файлы сохранений (*.lyr)", "" when its first pattern has none.
QString fileTypeSuffix(const QString& fileType);

// Whether `path` is a file marked read-only (no write permission for its owner or for us).
bool isReadOnlyFile(const QString& path);

class DialogService {
  public:
    virtual ~DialogService() = default;

    // Message boxes; "Да"/"Нет" and "OK" buttons. Questions go ahead only on Yes (true).
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual bool warningYesNo(QWidget* parent, const QString& text) = 0;
    virtual bool confirm(QWidget* parent, const QString& text) = 0;

    // File dialogs; an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // The save dialog: the name to write, with the extension of the chosen type when none was
    // typed; `request.fileType` says the type chosen.
    virtual QString saveFile(QWidget* parent, SaveFileRequest& request) = 0;

    // The font dialog; false when cancelled.
    virtual bool chooseFont(QWidget* parent, QFont& font) = 0;

    // The print dialog set up on `printer`; false when cancelled. `selectionOnly` is set when
    // the user chose to print the selection.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionAvailable,
                               bool& selectionOnly) = 0;
};

// The service in use; the real one unless a test installed another.
DialogService& dialogs();

// Installs a service (tests); nullptr restores the real one.
void setDialogService(std::unique_ptr<DialogService> service);
