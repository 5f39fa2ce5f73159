#pragma once
// The program's windows: created once at start-up, kept to the end, and connected here, the one
// place that knows them all. A window tells the others what happened through its signals.

class AlternativesEditor;
class CategoryPicker;
class ConsistencyWindow;
class CriteriaEditor;
class CsvImportWindow;
class DetailedWindow;
class DictionaryEditor;
class GraphicalValuesWindow;
class HelpWindow;
class MainWindow;
class NumericValuesWindow;
class ParetoWindow;
class PreferencePicker;
class ReportWindow;
class ResultsWindow;
class RuleEditor;
class RulesList;
class SensitivityWindow;
class Session;
class SettingsWindow;
class ValueRangeWindow;
class VerbalValuesWindow;
class WeightsWindow;

struct ProgramWindows {
    MainWindow* mainWindow = nullptr;                 // Form1
    AlternativesEditor* alternativesEditor = nullptr; // Form2
    CriteriaEditor* criteriaEditor = nullptr;         // Form3
    RulesList* rulesList = nullptr;                   // Form4
    GraphicalValuesWindow* graphicalValues = nullptr; // Form5
    NumericValuesWindow* numericValues = nullptr;     // Form6
    ValueRangeWindow* valueRange = nullptr;           // Form7, the numeric window's companion
    VerbalValuesWindow* verbalValues = nullptr;       // Form8
    CategoryPicker* categoryPicker = nullptr;         // Form9, the verbal window's companion
    DictionaryEditor* dictionaryEditor = nullptr;     // Form10
    ResultsWindow* resultsWindow = nullptr;           // Form11
    DetailedWindow* detailedWindow = nullptr;         // Form12
    ReportWindow* reportWindow = nullptr;             // Form13
    ParetoWindow* paretoWindow = nullptr;             // Form14
    RuleEditor* ruleEditor = nullptr;                 // Form15
    WeightsWindow* weightsWindow = nullptr;           // Form16
    PreferencePicker* preferencePicker = nullptr;     // Form17, the weights window's companion
    SettingsWindow* settingsWindow = nullptr;         // Form18
    ConsistencyWindow* consistencyWindow = nullptr;   // opened from the weights window
    SensitivityWindow* sensitivityWindow = nullptr;   // the sensitivity analysis
    HelpWindow* helpWindow = nullptr;                 // the guide, opened by F1 in any window
    CsvImportWindow* csvImportWindow = nullptr; // "Импорт из CSV", before the task swap
};

// Creates the windows and connects their signals; the main window owns the others and deleting
// it deletes them all. Each companion is created by its window as its child.
void createProgramWindows(Session& session, ProgramWindows& windows);
