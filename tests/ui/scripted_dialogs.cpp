/*
 * Implements the scripted dialog service. The expect calls queue entries in order, and every
 * dialog method takes the front entry through take. take fails the running test when the call is
 * off the main thread, the queue is empty, or the front entry is of another kind. Message boxes
 * record their text before that check, so texts() and lastText() also show unscripted boxes. Save
 * dialogs record what the caller asked, then apply the scripted file type and the extension rule.
 */
#include "scripted_dialogs.h"

#include <QThread>
#include <QtTest>

ScriptedDialogs& ScriptedDialogs::install() {
    // The reference is taken before the move; moving the unique_ptr does not move the object, so
    // `ref` still points at the installed service.
    auto service = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *service;
    setDialogService(std::move(service));
    return ref;
}

ScriptedDialogs& ScriptedDialogs::expect(Kind kind, bool yes) {
    // The fields are, in order: kind, yes, path, filter, font, selectionOnly.
    script_.push_back({kind, yes, {}, {}, {}, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpenFile(const QString& path) {
    // A non-empty path counts as accepted; an empty one means cancelled.
    script_.push_back({Kind::OpenFile, !path.isEmpty(), path, {}, {}, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& path, const QString& filter) {
    script_.push_back({Kind::SaveFile, !path.isEmpty(), path, filter, {}, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFont(std::optional<QFont> font) {
    script_.push_back({Kind::Font, font.has_value(), {}, {}, font, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrint(bool accepted, bool selectionOnly) {
    script_.push_back({Kind::Print, accepted, {}, {}, {}, selectionOnly});
    return *this;
}

std::optional<ScriptedDialogs::Entry> ScriptedDialogs::take(Kind kind, const QString& what) {
    // A box only ever comes from the user-interface thread (a save's outcome comes back there).
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QTest::qFail(qPrintable(QStringLiteral("dialog off the user-interface thread: ") + what),
                     __FILE__, __LINE__);
        return std::nullopt;
    }
    // A mismatch leaves the queue as it was, so later entries stay in place for the calls that
    // follow.
    if (script_.empty() || script_.front().kind != kind) {
        const QByteArray text = QStringLiteral("unscripted dialog (kind %1): %2")
                                    .arg(static_cast<int>(kind))
                                    .arg(what)
                                    .toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
        return std::nullopt;
    }
    Entry entry = script_.front();
    script_.pop_front();
    return entry;
}

bool ScriptedDialogs::message(Kind kind, const QString& text) {
    // The text is kept even when take fails, and an unscripted box answers false.
    texts_.append(text);
    const auto entry = take(kind, text);
    return entry && entry->yes;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString&,
                                      const QString&) {
    const auto entry = take(Kind::OpenFile, caption);
    return entry ? entry->path : QString();
}

QString ScriptedDialogs::saveFile(QWidget*, SaveFileRequest& request) {
    // The request is copied here, before its file type is changed, so savesAsked() keeps the type
    // the caller opened with.
    SaveAsked asked{request, {}};
    const auto entry = take(Kind::SaveFile, request.caption);
    if (!request.fileTypes.contains(request.fileType))
        request.fileType = request.fileTypes.value(0);
    if (entry && !entry->filter.isEmpty()) {
        if (!request.fileTypes.contains(entry->filter))
            QTest::qFail(qPrintable(QStringLiteral("file type not offered: ") + entry->filter),
                         __FILE__, __LINE__);
        request.fileType = entry->filter;
    }
    asked.suffix = fileTypeSuffix(request.fileType);
    savesAsked_.push_back(asked);
    // Cancelled or unscripted saves still appear in savesAsked().
    if (!entry || entry->path.isEmpty()) return QString();
    QString path = entry->path;
    // The chosen type's extension is added only when the typed file name has no dot at all. So
    // "table" saved with "Таблица CSV (*.csv)" is expected on disk as table.csv.
    if (!asked.suffix.isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + asked.suffix;
    return path;
}

bool ScriptedDialogs::chooseFont(QWidget*, QFont& font) {
    const auto entry = take(Kind::Font, QStringLiteral("font"));
    // An entry with no font means the dialog was cancelled, and `font` is left unchanged.
    if (!entry || !entry->font) return false;
    font = *entry->font;
    return true;
}

bool ScriptedDialogs::choosePrinter(QWidget*, QPrinter&, bool, bool& selectionOnly) {
    const auto entry = take(Kind::Print, QStringLiteral("print"));
    if (!entry || !entry->yes) return false;
    // selectionOnly is written only when the print dialog is accepted.
    selectionOnly = entry->selectionOnly;
    return true;
}
