/*
 * Runs the two evaluation commands on the session's task and stops at the first step that fails.
 * An incomplete task is reported as information, while a failure to rank or to build the report is
 * shown as an error, each over the main window.
 */
#include "ui/evaluation_commands.h"

#include "report/report.h"
#include "ui/detailed_window.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/pareto_window.h"
#include "ui/qt_text.h"
#include "ui/report_window.h"
#include "ui/results_style.h"
#include "ui/results_window.h"
#include "ui/session.h"

namespace {

// With the Pareto option on, the window lists the remaining alternatives before the results.
void showParetoSet(Session& session, Forms& forms) {
    // Nothing is shown when the option is off or the set is empty.
    if (!session.settings.paretoFirst) return;
    const std::vector<std::string> names = kestrova::optimalNames(session.task);
    if (names.empty()) return;
    forms.form14->setNames(names);
    centreOnScreen(forms.form14);
    forms.form14->exec();
}

} // namespace

void runEvaluationCommand(Session& session, Forms& forms, kestrova::EvaluationMode mode) {
    kestrova::Task& task = session.task;
    kestrova::setEvaluationMode(task, mode);
    if (const kestrova::Status status = kestrova::checkCompleteness(task); !status.ok()) {
        dialogs().information(forms.form1, messageText(status.message));
        return;
    }
    // The set is built before ranking whether or not its window is shown.
    kestrova::buildParetoSet(task, session.settings.paretoFirst);
    showParetoSet(session, forms);
    if (const kestrova::Status status = kestrova::aggregateAndRank(task); !status.ok()) {
        dialogs().error(forms.form1, messageText(status.message));
        return;
    }
    const kestrova::ResultsView view = kestrova::makeResultsView(task);
    forms.form11->fill(view);
    // The detailed window's caption is set before the results window runs modally, so a detailed
    // view opened from there carries this evaluation's caption.
    forms.form12->setWindowTitle(qtText(view.detailedCaption));
    forms.form11->runModal();
}

void buildAndShowReport(Session& session, Forms& forms) {
    kestrova::ReportOptions options;
    options.sections = session.settings.reportSections;
    options.paretoOn = session.settings.paretoFirst;
    // Numbers in the report use the session's decimal separator.
    options.separator = session.decimalSeparator;
    std::vector<std::string> lines;
    // If building fails, the report window is neither refilled nor shown.
    if (const kestrova::Status status = kestrova::buildReport(session.task, options, lines);
        !status.ok()) {
        dialogs().error(forms.form1, messageText(status.message));
        return;
    }
    forms.form13->setReport(lines);
    forms.form13->exec();
}
