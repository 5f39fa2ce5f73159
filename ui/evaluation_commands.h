#pragma once
// The evaluation commands of the main menu: the three modes of "О&ценка" and "&Отчёт".

#include "model/evaluation.h"

class Session;
struct Forms;

// Sets the mode flags and runs the evaluation: completeness check, the Pareto window, ranking
// and the results window.
void runEvaluationCommand(Session& session, Forms& forms, kestrova::EvaluationMode mode);

// Builds the report of the last evaluation into the report window and shows it.
void buildAndShowReport(Session& session, Forms& forms);
