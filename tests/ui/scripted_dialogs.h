#pragma once
// The dialog service of the window tests: it records every box shown and answers from a queue
// the test fills beforehand, so modal flows run without a person. A box or dialog that nobody
// scripted (or of another kind than scripted) fails the running test with its text.

#include "ui/common/dialogs.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class ScriptedDialogs : public DialogService {
  public:
    enum class Kind {
        Information,
        Error,
        Warning,
        WarningYesNo,
        Confirm,
        OpenFile,
        SaveFile,
        Font,
        Print
    };

    // Installs a fresh scripted service as the program's and returns it.
    static ScriptedDialogs& install();

    // Script: one entry per box or dialog, in the order they will show.
    ScriptedDialogs& expect(Kind kind, bool yes = true);
    ScriptedDialogs& expectOpenFile(const QString& path); // empty: cancelled
    // The save dialog: `path` typed (empty: cancelled) with file type `filter` chosen (empty:
    // the type it was opened with). As the real dialog does, a name without an extension gets
    // the chosen type's one.
    ScriptedDialogs& expectSaveFile(const QString& path, const QString& filter = {});
    ScriptedDialogs& expectFont(std::optional<QFont> font);
    ScriptedDialogs& expectPrint(bool accepted, bool selectionOnly = false);

    // What was shown: message texts in order, and the kinds.
    const QStringList& texts() const { return texts_; }
    QString lastText() const { return texts_.isEmpty() ? QString() : texts_.last(); }
    bool scriptDone() const { return script_.empty(); }

    // Every save dialog asked for, as the caller set it up (`fileType` is the one it opened
    // with), and the extension it then gave to a name typed without one.
    struct SaveAsked {
        SaveFileRequest request;
        QString suffix;
    };
    const std::vector<SaveAsked>& savesAsked() const { return savesAsked_; }

    void information(QWidget*, const QString& text) override { message(Kind::Information, text); }
    void error(QWidget*, const QString& text) override { message(Kind::Error, text); }
    void warning(QWidget*, const QString& text) override { message(Kind::Warning, text); }
    bool warningYesNo(QWidget*, const QString& text) override {
        return message(Kind::WarningYesNo, text);
    }
    bool confirm(QWidget*, const QString& text) override { return message(Kind::Confirm, text); }
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString saveFile(QWidget*, SaveFileRequest& request) override;
    bool chooseFont(QWidget*, QFont& font) override;
    bool choosePrinter(QWidget*, QPrinter&, bool, bool& selectionOnly) override;

  private:
    struct Entry {
        Kind kind;
        bool yes = true;
        QString path;
        QString filter;
        std::optional<QFont> font;
        bool selectionOnly = false;
    };

    bool message(Kind kind, const QString& text);
    // The next entry if it is of `kind`; otherwise fails the test and gives nullopt.
    std::optional<Entry> take(Kind kind, const QString& what);

    std::deque<Entry> script_;
    QStringList texts_;
    std::vector<SaveAsked> savesAsked_;
};
