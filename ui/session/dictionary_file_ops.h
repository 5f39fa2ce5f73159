#pragma once
// The dictionary editor's changes to Lexicon.res, through the session's container: each call
// unseals the file, changes its block and seals it again in one step. A missing file stays
// missing (the change lives in memory only), a damaged one is deleted without a message. A
// non-ok Status is an input/output failure (or a program without its installation key) whose
// message names the file and the reason.

#include "model/base/records.h"
#include "model/base/status.h"

#include <string>

class Session;

kestrova::Status removeLexiconBlock(Session& session, const std::string& name);

// Saving a changed category: "В словарь" (`toDictionary`) replaces its block `oldName` in
// place or appends it; "В текущую задачу" only checks the file.
kestrova::Status replaceLexiconBlock(Session& session, const std::string& oldName,
                                     const kestrova::ct& category, bool toDictionary);

// Saving a new category "В словарь": its block goes to the end of the file.
kestrova::Status appendLexiconBlock(Session& session, const kestrova::ct& category);
