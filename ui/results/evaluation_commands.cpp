/*
 * Runs the main menu's evaluation and report commands against the session's task. An evaluation
 * sets the mode, checks completeness, builds the Pareto set, shows it when the option asks, ranks,
 * and fills and runs the results window. A report is built from the session's settings and shown
 * in the report window. Each model step returns a Status, and a failed one ends the command with a
 * message over `parent`, so no later window opens on an unfinished evaluation.
 */
#include "ui/results/evaluation_commands.h"

#include "report/report.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_frame.h"
#include "ui/results/detailed_window.h"
#include "ui/results/pareto_window.h"
#include "ui/results/report_window.h"
#include "ui/results/results_window.h"
#include "ui/session/session.h"

namespace {

// With the Pareto option on, the window lists the remaining alternatives before the results.
void showParetoSet(Session& session, ParetoWindow& pareto) {
    // Returns quietly when the option is off or the set is empty, so an empty list never shows.
    if (!session.settings.paretoFirst) return;
    const std::vector<std::string> names = kestrova::optimalNames(session.task);
    if (names.empty()) return;
    pareto.setNames(names);
    centreOnScreen(&pareto);
    // exec blocks until the Pareto window closes, so ranking waits for the user.
    pareto.exec();
}

} // namespace

void runEvaluationCommand(Session& session, const EvaluationWindows& windows, QWidget* parent,
                          kestrova::EvaluationMode mode) {
    kestrova::Task& task = session.task;
    kestrova::setEvaluationMode(task, mode);
    if (const kestrova::Status status = kestrova::checkCompleteness(task); !status.ok()) {
        dialogs().information(parent, messageText(status.message));
        return;
    }
    // The set is built before showParetoSet, which reads it back through optimalNames.
    kestrova::buildParetoSet(task, session.settings.paretoFirst);
    showParetoSet(session, *windows.pareto);
    if (const kestrova::Status status = kestrova::aggregateAndRank(task); !status.ok()) {
        dialogs().error(parent, messageText(status.message));
        return;
    }
    const kestrova::ResultsView view = kestrova::makeResultsView(task);
    windows.results->fill(view);
    // The detailed window's caption is set here, before the results window runs modally.
    windows.details->setWindowTitle(qtText(view.detailedCaption));
    windows.results->runModal();
}

void buildAndShowReport(Session& session, ReportWindow& report, QWidget* parent) {
    kestrova::ReportOptions options;
    options.sections = session.settings.reportSections;
    options.paretoOn = session.settings.paretoFirst;
    options.separator = session.decimalSeparator;
    std::vector<std::string> lines;
    if (const kestrova::Status status = kestrova::buildReport(session.task, options, lines);
        !status.ok()) {
        dialogs().error(parent, messageText(status.message));
        return;
    }
    report.setReport(std::move(lines));
    report.exec();
}
