/*
 * Passes the dictionary editor's changes to the storage layer's Lexicon functions, together with
 * the session's container, its refusal flag and the program folder in native form. All three share
 * one guard. Without a container they return the session's setupStatus, which at that point holds
 * the setup failure that left the container null.
 */
#include "ui/session/dictionary_file_ops.h"

#include "storage/lexicon_file.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"

kestrova::Status removeLexiconBlock(Session& session, const std::string& name) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (lib == nullptr) return session.setupStatus;
    return kestrova::removeLexiconCategory(*lib, session.badPassword,
                                           nativePath(session.programFolder), name);
}

kestrova::Status replaceLexiconBlock(Session& session, const std::string& oldName,
                                     const kestrova::ct& category, bool toDictionary) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (lib == nullptr) return session.setupStatus;
    // toDictionary is passed through unchanged; the storage call chooses between rewriting the
    // block and only checking the file.
    return kestrova::replaceLexiconCategory(*lib, session.badPassword,
                                            nativePath(session.programFolder), oldName, category,
                                            toDictionary);
}

kestrova::Status appendLexiconBlock(Session& session, const kestrova::ct& category) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (lib == nullptr) return session.setupStatus;
    return kestrova::appendLexiconCategory(*lib, session.badPassword,
                                           nativePath(session.programFolder), category);
}
