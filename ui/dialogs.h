#pragma once
// The one way the program asks the user something or tells them: message boxes, file dialogs,
// the font dialog and the print dialog. The program installs the real service; the test suite
// installs a scripted one that records every text and answers as the test says.

#include <QFont>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

class DialogService {
  public:
    virtual ~DialogService() = default;

    // Message boxes; "Да"/"Нет" and "OK" buttons. Questions go ahead only on Yes (true).
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual bool warningYesNo(QWidget* parent, const QString& text) = 0;
    virtual bool confirm(QWidget* parent, const QString& text) = 0;

    // File dialogs; an empty result means cancelled. `selectedFilter` is in/out.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter) = 0;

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
