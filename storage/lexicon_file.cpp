/*
 * Loads and edits the sealed Lexicon.res through readSealedText and writeSealedText.
 * loadDictionary falls back to the built-in categories and rewrites the file whenever the read
 * gives no usable text. The three block edits share editLexicon, which reads the file, applies a
 * text transform and writes only when the text changed.
 */
#include "storage/lexicon_file.h"

#include "storage/sealed_text.h"

#include <functional>
#include <optional>

namespace kestrova {

namespace {

std::string lexiconPath(const std::string& programFolder) {
    // An empty folder gives the bare file name; "/home/x" gets a '/' added before it.
    const bool slash = programFolder.empty() || programFolder.back() == '/';
    return programFolder + (slash ? "" : "/") + lexiconFileName;
}

// Reads Lexicon.res for a block edit and writes back what `edit` makes of its text; a missing
// or damaged file (deleted by the read) is left alone.
Status editLexicon(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                   const std::function<std::string(const std::string&)>& edit) {
    const std::string path = lexiconPath(programFolder);
    SealedRead read;
    Status status = readSealedText(lib, badPassword, programFolder, path,
                                   SealedFileRole::LexiconBlockOperation, read);
    // A failed read, a missing file or a refused one returns here, so nothing is written.
    if (!status.ok() || read.outcome != SealedRead::Outcome::Read) return status;
    const std::string changed = edit(read.text);
    // Unchanged text writes nothing. With toDictionary false, replaceLexiconCategory reaches this
    // case and only reads the file.
    return changed == read.text ? Status::success() : writeSealedText(lib, path, changed);
}

} // namespace

Status loadDictionary(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                      Dictionary& dictionary, std::string& message) {
    // Cleared so the caller sees only a message from this load.
    message.clear();
    const std::string path = lexiconPath(programFolder);
    SealedRead read;
    Status status =
        readSealedText(lib, badPassword, programFolder, path, SealedFileRole::Lexicon, read);
    if (!status.ok()) return status;
    if (read.outcome == SealedRead::Outcome::Refused) message = read.message;
    // The layout parse may have added entries to `dictionary` before failing; the built-in
    // categories are then spliced in front of them.
    if (read.outcome == SealedRead::Outcome::Read &&
        !readDictionaryText(read.text, dictionary).ok()) {
        // A text that passes the container but not the layout is as good as damaged.
        message = refusalMessage(SealedFileRole::Lexicon);
        read.outcome = SealedRead::Outcome::Refused;
    }
    // Covers both a missing file and a refused one.
    if (read.outcome != SealedRead::Outcome::Read) {
        Dictionary builtIn = builtInDictionary();
        // The text is built before the splice, which empties `builtIn`. If the write fails, the
        // dictionary is still filled and the failing status is returned.
        status = writeSealedText(lib, path, dictionaryText(builtIn));
        dictionary.splice_after(dictionary.before_begin(), builtIn);
    }
    // Sorting runs whichever source the categories came from.
    sortDictionary(dictionary);
    return status;
}

Status removeLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                             const std::string& name) {
    return editLexicon(lib, badPassword, programFolder,
                       [&](const std::string& text) { return removeCategoryBlock(text, name); });
}

Status replaceLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                              const std::string& oldName, const ct& category, bool toDictionary) {
    return editLexicon(lib, badPassword, programFolder, [&](const std::string& text) {
        // Without toDictionary the text comes back unchanged, so editLexicon only reads and checks
        // the file.
        return toDictionary ? replaceCategoryBlock(text, oldName, category) : text;
    });
}

Status appendLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                             const ct& category) {
    return editLexicon(lib, badPassword, programFolder, [&](const std::string& text) {
        return appendCategoryBlock(text, category);
    });
}

} // namespace kestrova
