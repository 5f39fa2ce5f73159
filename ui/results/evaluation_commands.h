#pragma once
// The evaluation commands of the main menu: the three modes of "О&ценка" and "&Отчёт".

#include "model/evaluation/evaluation.h"

class DetailedWindow;
class ParetoWindow;
class QWidget;
class ReportWindow;
class ResultsWindow;
class Session;

// The windows of an evaluation.
struct EvaluationWindows {
    ParetoWindow* pareto = nullptr;
    ResultsWindow* results = nullptr;
    DetailedWindow* details = nullptr;
    ReportWindow* report = nullptr;
};

// Sets the mode flags and runs the evaluation: completeness check, the Pareto window, ranking
// and the results window. Messages stand over `parent`.
void runEvaluationCommand(Session& session, const EvaluationWindows& windows, QWidget* parent,
                          kestrova::EvaluationMode mode);

// Builds the report of the last evaluation into the report window and shows it. Messages
// stand over `parent`.
void buildAndShowReport(Session& session, ReportWindow& report, QWidget* parent);
