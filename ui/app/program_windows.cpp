/*
 * Builds all of the program's windows and links them through Qt signals. createProgramWindows
 * first fills every ProgramWindows pointer, then hands the filled struct to the connect functions,
 * each of which wires one group: main menu, criteria editor, weights, results, sensitivity,
 * settings and help. Every window created here gets the main window as its parent, except the
 * consistency window, whose parent is the weights window. The companion windows are not created
 * here but taken from the windows that own them. Lambdas capture the session by reference and
 * window pointers by value, so the session has to outlive these windows.
 */
#include "ui/app/program_windows.h"

#include "ui/app/main_window.h"
#include "ui/common/help_window.h"
#include "ui/common/window_frame.h"
#include "ui/dictionary/dictionary_editor.h"
#include "ui/editors/alternatives_editor.h"
#include "ui/editors/criteria_editor.h"
#include "ui/import/csv_import_window.h"
#include "ui/results/detailed_window.h"
#include "ui/results/evaluation_commands.h"
#include "ui/results/pareto_window.h"
#include "ui/results/report_window.h"
#include "ui/results/results_window.h"
#include "ui/results/sensitivity_window.h"
#include "ui/rules/rule_editor.h"
#include "ui/rules/rules_list.h"
#include "ui/session/session.h"
#include "ui/settings/settings_window.h"
#include "ui/values/category_picker.h"
#include "ui/values/graphical_values_window.h"
#include "ui/values/numeric_values_window.h"
#include "ui/values/value_dispatch.h"
#include "ui/values/verbal_values_window.h"
#include "ui/weights/consistency_window.h"
#include "ui/weights/preference_picker.h"
#include "ui/weights/weights_window.h"

namespace {

void createWindows(Session& session, ProgramWindows& windows) {
    // The main window comes first because every later window is given it as the Qt parent that
    // deletes them.
    MainWindow* main = new MainWindow(session);
    windows.mainWindow = main;
    windows.alternativesEditor = new AlternativesEditor(session, main);
    windows.criteriaEditor = new CriteriaEditor(session, main);
    windows.ruleEditor = new RuleEditor(session, main);
    windows.rulesList = new RulesList(session, *windows.ruleEditor, main);
    windows.graphicalValues = new GraphicalValuesWindow(session, main);
    windows.numericValues = new NumericValuesWindow(session, main);
    // The range window already exists as the numeric window's companion; only its pointer is
    // recorded.
    windows.valueRange = windows.numericValues->rangeWindow();
    windows.verbalValues = new VerbalValuesWindow(session, main);
    windows.categoryPicker = windows.verbalValues->picker();
    windows.dictionaryEditor = new DictionaryEditor(session, main);
    windows.resultsWindow = new ResultsWindow(session, main);
    windows.detailedWindow = new DetailedWindow(session, main);
    windows.reportWindow = new ReportWindow(session, main);
    windows.paretoWindow = new ParetoWindow(session, main);
    windows.weightsWindow = new WeightsWindow(session, main);
    windows.preferencePicker = windows.weightsWindow->picker();
    // Parented to the weights window rather than the main window, so it is deleted with the
    // weights window.
    windows.consistencyWindow = new ConsistencyWindow(session, windows.weightsWindow);
    windows.settingsWindow = new SettingsWindow(session, main);
    windows.sensitivityWindow = new SensitivityWindow(session, main);
    windows.helpWindow = new HelpWindow(session, main);
    windows.csvImportWindow = new CsvImportWindow(session, main);
    // The main window holds the import window directly, since no signal connects the two.
    main->setCsvImportWindow(windows.csvImportWindow);
}

// The main window's menu commands open the other windows.
void connectMainMenu(Session& session, const ProgramWindows& windows) {
    MainWindow* main = windows.mainWindow;
    // Connects a parameterless request signal to the window's exec, so each request runs that
    // window modally.
    const auto opens = [main](void (MainWindow::*request)(), QDialog* window) {
        QObject::connect(main, request, window, &QDialog::exec);
    };
    opens(&MainWindow::alternativesEditorRequested, windows.alternativesEditor);
    opens(&MainWindow::criteriaEditorRequested, windows.criteriaEditor);
    opens(&MainWindow::rulesListRequested, windows.rulesList);
    opens(&MainWindow::dictionaryEditorRequested, windows.dictionaryEditor);
    opens(&MainWindow::settingsWindowRequested, windows.settingsWindow);
    // A struct of four pointers, copied into the lambda so the lambda does not depend on `windows`
    // staying alive.
    const EvaluationWindows evaluation{windows.paretoWindow, windows.resultsWindow,
                                       windows.detailedWindow, windows.reportWindow};
    // With main as the context object, Qt drops this connection when the main window is destroyed.
    QObject::connect(main, &MainWindow::evaluationRequested, main,
                     [&session, evaluation, main](kestrova::EvaluationMode mode) {
                         runEvaluationCommand(session, evaluation, main, mode);
                     });
    QObject::connect(main, &MainWindow::reportRequested, main,
                     [&session, report = windows.reportWindow, main] {
                         buildAndShowReport(session, *report, main);
                     });
}

void connectCriteriaEditor(Session& session, const ProgramWindows& windows) {
    // Lists the three value windows for enterValues, which gets the type character exactly as the
    // signal sends it.
    const ValueWindows values{windows.graphicalValues, windows.numericValues, windows.verbalValues};
    QObject::connect(windows.criteriaEditor, &CriteriaEditor::valuesRequested,
                     windows.criteriaEditor,
                     [&session, values](kestrova::crit* criterion, char type) {
                         // The signal's criterion pointer is dereferenced unchecked, so the editor
                         // must never emit a null one.
                         enterValues(session, values, *criterion, type);
                     });
    WeightsWindow* weights = windows.weightsWindow;
    QObject::connect(windows.criteriaEditor, &CriteriaEditor::weightsRequested, weights, [weights] {
        // The window is re-centred together with its companion every time it opens, not once at
        // creation.
        centreOnScreen(weights, weights->companion());
        weights->exec();
    });
    // After the weights are written, the criteria editor shows them.
    QObject::connect(weights, &WeightsWindow::weightsWritten, windows.criteriaEditor,
                     &CriteriaEditor::showWeights);
    // The picker's request opens the dictionary editor modally on top of it.
    QObject::connect(windows.categoryPicker, &CategoryPicker::dictionaryRequested,
                     windows.dictionaryEditor, &QDialog::exec);
    QObject::connect(windows.dictionaryEditor, &DictionaryEditor::criteriaValuesReset,
                     windows.verbalValues, &VerbalValuesWindow::showResetValues);
}

// The consistency window opens over the comparison window and writes into its matrix.
void connectWeights(const ProgramWindows& windows) {
    WeightsWindow* weights = windows.weightsWindow;
    ConsistencyWindow* consistency = windows.consistencyWindow;
    QObject::connect(weights, &WeightsWindow::consistencyRequested, consistency,
                     &ConsistencyWindow::openAnalysis);
    QObject::connect(consistency, &ConsistencyWindow::replacementChosen, weights,
                     &WeightsWindow::replaceJudgement);
    QObject::connect(consistency, &ConsistencyWindow::judgementRequested, weights,
                     &WeightsWindow::showJudgement);
}

void connectResults(const ProgramWindows& windows) {
    ResultsWindow* results = windows.resultsWindow;
    DetailedWindow* details = windows.detailedWindow;
    // Reads the results window's view and its selected and fixed rows when the click happens, not
    // when connecting.
    QObject::connect(results, &ResultsWindow::detailsRequested, details, [results, details] {
        details->openDetails(results->view(), results->selectedRow(), results->fixedRow(), results);
    });
    // This is the only connection that turns the main window's report items on.
    QObject::connect(results, &ResultsWindow::reportAvailable, windows.mainWindow,
                     [main = windows.mainWindow] { main->setReportEnabled(true); });
}

// The sensitivity analysis of the evaluation just made (the task keeps its mode flags), from the
// results window and from the main menu.
void connectSensitivity(Session& session, const ProgramWindows& windows) {
    SensitivityWindow* sensitivity = windows.sensitivityWindow;
    // Each call returns a fresh lambda bound to one window to open over. session.task and
    // paretoFirst are read when the request fires, so a settings change made after start-up still
    // takes effect.
    const auto opens = [&session, sensitivity](QWidget* over) {
        return [&session, sensitivity, over] {
            sensitivity->openAnalysis(session.task, session.settings.paretoFirst, over);
        };
    };
    QObject::connect(windows.resultsWindow, &ResultsWindow::sensitivityRequested, sensitivity,
                     opens(windows.resultsWindow));
    QObject::connect(windows.mainWindow, &MainWindow::sensitivityRequested, sensitivity,
                     opens(windows.mainWindow));
}

// "&Содержание" opens the guide at its first page, F1 at the section of the window it is in.
void connectHelp(const ProgramWindows& windows) {
    HelpWindow* help = windows.helpWindow;
    QObject::connect(windows.mainWindow, &MainWindow::guideRequested, help,
                     [help, main = windows.mainWindow] { help->openAt({}, main); });
    // The F1 key is installed once here, for the help window.
    installHelpKey(*help);
}

void connectSettings(const ProgramWindows& windows) {
    MainWindow* main = windows.mainWindow;
    SettingsWindow* settings = windows.settingsWindow;
    QObject::connect(settings, &SettingsWindow::settingsApplied, main, &MainWindow::applySettings);
    // When the settings are saved, the recent-files list is written too.
    QObject::connect(settings, &SettingsWindow::settingsSaved, main, &MainWindow::saveHistory);
    QObject::connect(settings, &SettingsWindow::clearHistoryRequested, main,
                     &MainWindow::clearHistory);
}

} // namespace

// The connect functions read pointers that stay null until createWindows fills them, so it must
// run first.
void createProgramWindows(Session& session, ProgramWindows& windows) {
    createWindows(session, windows);
    connectMainMenu(session, windows);
    connectCriteriaEditor(session, windows);
    connectWeights(windows);
    connectResults(windows);
    connectSensitivity(session, windows);
    connectSettings(windows);
    connectHelp(windows);
}
