/*
 * Builds the settings dialog with a general page and a report page, moves Settings values between
 * its controls and the session, and keeps Options.res in step. showSettings fills the controls and
 * shownSettings reads them back. applyAndSave puts the shown values into the session, writes them
 * sealed and announces them, while reject drops edits by reading Options.res again. The numeric
 * fields have no arrows of their own: a SpinButton beside each one steps it, by five for the
 * autosave minutes and by one for the recent-files count.
 */
#include "ui/settings/settings_window.h"

#include "model/base/codepage.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings file in the program folder, read and written through the side-file helpers.
constexpr const char* optionsName = "Options.res";
// Only the arrows step by this amount; a typed value anywhere inside the field's range is
// accepted.
constexpr int minutesStep = 5;

QSpinBox* numericField(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(minimum, maximum);
    // The spin box's own arrows are hidden; the SpinButton placed beside it does the stepping.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    return button;
}

// The arrows of `spin` step `field` by `step`; a step that would leave the field's range is not
// taken.
void stepFieldBy(SpinButton* spin, QSpinBox* field, int step) {
    const auto stepBy = [field](int change) {
        const int value = field->value() + change;
        // Out-of-range steps are skipped rather than clamped. For example, with a maximum of 60
        // and a step of 5, a field at 58 stays at 58 on "up" instead of going to 60.
        if (value >= field->minimum() && value <= field->maximum()) field->setValue(value);
    };
    // The field is the context object, so both connections end when the field is destroyed.
    QObject::connect(spin, &SpinButton::upClicked, field, [stepBy, step] { stepBy(step); });
    QObject::connect(spin, &SpinButton::downClicked, field, [stepBy, step] { stepBy(-step); });
}

} // namespace

// Two stacked arrow buttons with no margins or spacing, named from name plus "Up" or "Down", that
// forward their clicks as upClicked and downClicked.
SpinButton::SpinButton(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* up = arrowButton(Qt::UpArrow, name + QStringLiteral("Up"), this);
    QToolButton* down = arrowButton(Qt::DownArrow, name + QStringLiteral("Down"), this);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(down, &QToolButton::clicked, this, &SpinButton::downClicked);
}

SettingsWindow::SettingsWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Настройка"));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildGeneralPage(), QStringLiteral("Общие"));
    pages_->addTab(buildReportPage(), QStringLiteral("Отчёт"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buildButtons());
    // A fixed size that holds every control at its natural size.
    setFixedSize(layout->sizeHint().expandedTo(QSize(430, 270)));

    // Runs last because it writes into controls that the page builders have just created.
    showSettings(session_.settings);
}

QWidget* SettingsWindow::buildGeneralPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buildAutosaveRow(page));
    paretoFirstBox_ =
        new QCheckBox(QStringLiteral("Находить парето-оптимальное множество альтернатив"), page);
    paretoFirstBox_->setObjectName(QStringLiteral("CheckBox2"));
    paretoFirstBox_->setToolTip(
        QStringLiteral("Находить парето-оптимальное множество\nперед выводом результатов"));
    layout->addWidget(paretoFirstBox_);
    confirmExitBox_ = new QCheckBox(QStringLiteral("Подтверждение при выходе из программы"), page);
    confirmExitBox_->setObjectName(QStringLiteral("CheckBox3"));
    layout->addWidget(confirmExitBox_);
    layout->addLayout(buildHistoryRow(page));
    layout->addStretch();
    return page;
}

QHBoxLayout* SettingsWindow::buildAutosaveRow(QWidget* page) {
    autosaveBox_ = new QCheckBox(QStringLiteral("Автосохранение каждые"), page);
    autosaveBox_->setObjectName(QStringLiteral("CheckBox1"));
    // clicked is sent only by user clicks, not by setChecked, so showSettings calls enableMinutes
    // itself.
    connect(autosaveBox_, &QCheckBox::clicked, this, &SettingsWindow::enableMinutes);
    minutesPanel_ = new QWidget(page);
    minutesPanel_->setObjectName(QStringLiteral("Panel2"));
    // The range comes from the core's autosave limits, so a stored value outside them is clamped
    // when shown.
    minutesField_ = numericField("CurrencyEdit1", kestrova::minAutosaveMinutes,
                                 kestrova::maxAutosaveMinutes, minutesPanel_);
    auto* minutesSpin = new SpinButton(QStringLiteral("RxSpinButton1"), minutesPanel_);
    stepFieldBy(minutesSpin, minutesField_, minutesStep);
    auto* panelLayout = new QHBoxLayout(minutesPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(minutesField_);
    panelLayout->addWidget(minutesSpin);
    panelLayout->addWidget(new QLabel(QStringLiteral("мин."), minutesPanel_));
    auto* row = new QHBoxLayout();
    row->addWidget(autosaveBox_);
    row->addWidget(minutesPanel_);
    row->addStretch();
    return row;
}

QHBoxLayout* SettingsWindow::buildHistoryRow(QWidget* page) {
    recentFilesField_ =
        numericField("CurrencyEdit2", kestrova::minRecentFiles, kestrova::maxRecentFiles, page);
    auto* countSpin = new SpinButton(QStringLiteral("RxSpinButton2"), page);
    stepFieldBy(countSpin, recentFilesField_, 1);
    auto* clearHistory = new QPushButton(QStringLiteral("&Удалить историю"), page);
    clearHistory->setObjectName(QStringLiteral("Button3"));
    // Not auto-default, so pressing Enter while it has focus goes to Apply rather than clearing
    // the history.
    clearHistory->setAutoDefault(false);
    // The window only emits the request; its receivers do the clearing.
    connect(clearHistory, &QPushButton::clicked, this, &SettingsWindow::clearHistoryRequested);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Помнить список из"), page));
    row->addWidget(recentFilesField_);
    row->addWidget(countSpin);
    row->addWidget(new QLabel(QStringLiteral("файлов"), page));
    row->addStretch();
    row->addWidget(clearHistory);
    return row;
}

QWidget* SettingsWindow::buildReportPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("TabSheet2"));
    sectionsList_ = new QListWidget(page);
    sectionsList_->setObjectName(QStringLiteral("CheckListBox1"));
    // One checkable row per section, in the core's order. showSettings and shownSettings address
    // rows by index below reportSectionCount, so the titles must match that count and order.
    for (const std::string& title : kestrova::reportSectionTitles()) {
        auto* item = new QListWidgetItem(qtText(title), sectionsList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    // The list is as wide as its longest section title: no title is cut, no scroll bar.
    sectionsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // sizeHintForColumn gives the widest title, and the frame is counted on both sides.
    sectionsList_->setMinimumWidth(sectionsList_->sizeHintForColumn(0) +
                                   2 * sectionsList_->frameWidth());
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sectionsList_);
    return page;
}

QHBoxLayout* SettingsWindow::buildButtons() {
    auto* apply = new QPushButton(QStringLiteral("&Применить"), this);
    apply->setObjectName(QStringLiteral("Button1"));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &SettingsWindow::applyAndSave);
    auto* cancel = new QPushButton(QStringLiteral("&Отмена"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setAutoDefault(false);
    // Cancel goes through the overridden reject, which reloads the file before closing.
    connect(cancel, &QPushButton::clicked, this, &SettingsWindow::reject);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    return buttons;
}

void SettingsWindow::showSettings(const kestrova::Settings& settings) {
    autosaveBox_->setChecked(settings.autosave);
    // The enabled state is set before the value; a disabled field still takes the value and keeps
    // it.
    enableMinutes();
    minutesField_->setValue(settings.autosaveMinutes);
    paretoFirstBox_->setChecked(settings.paretoFirst);
    confirmExitBox_->setChecked(settings.confirmExit);
    recentFilesField_->setValue(settings.recentFiles);
    for (int i = 0; i < kestrova::reportSectionCount; ++i)
        sectionsList_->item(i)->setCheckState(settings.reportSections[i] ? Qt::Checked
                                                                         : Qt::Unchecked);
}

kestrova::Settings SettingsWindow::shownSettings() const {
    // Starts from defaults, so any Settings field this window has no control for keeps its
    // default.
    kestrova::Settings settings;
    settings.autosave = autosaveBox_->isChecked();
    settings.autosaveMinutes = minutesField_->value();
    settings.paretoFirst = paretoFirstBox_->isChecked();
    settings.confirmExit = confirmExitBox_->isChecked();
    settings.recentFiles = recentFilesField_->value();
    for (int i = 0; i < kestrova::reportSectionCount; ++i)
        settings.reportSections[i] = sectionsList_->item(i)->checkState() == Qt::Checked;
    return settings;
}

void SettingsWindow::enableMinutes() {
    minutesPanel_->setEnabled(autosaveBox_->isChecked());
}

void SettingsWindow::putIntoEffect() {
    // Announces the session's settings rather than the shown ones, so receivers see what was just
    // stored.
    emit settingsApplied(session_.settings);
}

kestrova::Settings SettingsWindow::readOptionsFile() {
    kestrova::Settings settings;
    kestrova::SealedRead read;
    const kestrova::Status status =
        readSideFile(session_, optionsName, kestrova::SealedFileRole::Options, read);
    // There are four outcomes. A failed read shows a box and gives defaults; a refused file does
    // the same. A read text that parses gives its settings. Any other outcome gives defaults
    // without a box.
    if (!status.ok()) {
        dialogs().error(this, messageText(status.message));
    } else if (read.outcome == kestrova::SealedRead::Outcome::Refused) {
        dialogs().error(this, messageText(read.message));
    } else if (read.outcome == kestrova::SealedRead::Outcome::Read &&
               !kestrova::readOptionsText(read.text, settings).ok()) {
        // A text the container accepted but that holds no usable settings is a damaged file.
        dialogs().error(this,
                        messageText(kestrova::refusalMessage(kestrova::SealedFileRole::Options)));
        // The damaged file is deleted, so later reads find it missing instead of damaged.
        kestrova::ignoreFailure(removeProgramFile(session_, optionsName),
                                "a damaged file is refused again at the next start");
        // Reset so that no partly read value survives.
        settings = kestrova::Settings();
    }
    return settings;
}

void SettingsWindow::loadSettings() {
    // The session's settings become the file's, or defaults when the file cannot be used.
    session_.settings = readOptionsFile();
    showSettings(session_.settings);
    putIntoEffect();
    pages_->setCurrentIndex(0);
}

void SettingsWindow::applyAndSave() {
    // The session takes the shown values before the write, so they are in effect even when
    // Options.res cannot be saved.
    session_.settings = shownSettings();
    const kestrova::Status written =
        writeSideFile(session_, optionsName, kestrova::optionsText(session_.settings));
    // A failed write is reported but does not stop the window from applying its values and
    // closing.
    if (!written.ok())
        dialogs().error(this,
                        QStringLiteral("Файл %1 не сохранён:\n%2")
                            .arg(QString::fromLatin1(optionsName), messageText(written.message)));
    putIntoEffect();
    emit settingsSaved();
    // Closes without this window's reject, so the file is not read back over the values just
    // applied.
    accept();
}

void SettingsWindow::reject() {
    // Reloading Options.res discards the edits and announces the saved settings again before the
    // base class closes the window.
    loadSettings();
    KestrovaWindow::reject();
}
