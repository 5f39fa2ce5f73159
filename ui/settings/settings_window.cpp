#include "ui/settings/settings_window.h"

#include "model/codepage.h"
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

constexpr const char* optionsName = "Options.res";
constexpr int minutesStep = 5;

QSpinBox* numericField(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(minimum, maximum);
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

} // namespace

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

    auto* general = new QWidget(pages_);
    general->setObjectName(QStringLiteral("TabSheet1"));
    auto* generalLayout = new QVBoxLayout(general);
    auto* autosaveRow = new QHBoxLayout();
    checkBox1_ = new QCheckBox(QStringLiteral("Автосохранение каждые"), general);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    connect(checkBox1_, &QCheckBox::clicked, this, &SettingsWindow::CheckBox1Click);
    panel2_ = new QWidget(general);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    auto* panelLayout = new QHBoxLayout(panel2_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    minutes_ = numericField("CurrencyEdit1", kestrova::minAutosaveMinutes,
                            kestrova::maxAutosaveMinutes, panel2_);
    auto* minutesSpin = new SpinButton(QStringLiteral("RxSpinButton1"), panel2_);
    connect(minutesSpin, &SpinButton::upClicked, this, [this] {
        if (minutes_->value() + minutesStep <= kestrova::maxAutosaveMinutes)
            minutes_->setValue(minutes_->value() + minutesStep);
    });
    connect(minutesSpin, &SpinButton::downClicked, this, [this] {
        if (minutes_->value() - minutesStep >= kestrova::minAutosaveMinutes)
            minutes_->setValue(minutes_->value() - minutesStep);
    });
    panelLayout->addWidget(minutes_);
    panelLayout->addWidget(minutesSpin);
    panelLayout->addWidget(new QLabel(QStringLiteral("мин."), panel2_));
    autosaveRow->addWidget(checkBox1_);
    autosaveRow->addWidget(panel2_);
    autosaveRow->addStretch();
    generalLayout->addLayout(autosaveRow);

    checkBox2_ =
        new QCheckBox(QStringLiteral("Находить парето-оптимальное множество альтернатив"), general);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    checkBox2_->setToolTip(
        QStringLiteral("Находить парето-оптимальное множество\nперед выводом результатов"));
    generalLayout->addWidget(checkBox2_);
    checkBox3_ = new QCheckBox(QStringLiteral("Подтверждение при выходе из программы"), general);
    checkBox3_->setObjectName(QStringLiteral("CheckBox3"));
    generalLayout->addWidget(checkBox3_);

    auto* historyRow = new QHBoxLayout();
    recentCount_ =
        numericField("CurrencyEdit2", kestrova::minRecentFiles, kestrova::maxRecentFiles, general);
    auto* countSpin = new SpinButton(QStringLiteral("RxSpinButton2"), general);
    connect(countSpin, &SpinButton::upClicked, this, [this] {
        if (recentCount_->value() < kestrova::maxRecentFiles)
            recentCount_->setValue(recentCount_->value() + 1);
    });
    connect(countSpin, &SpinButton::downClicked, this, [this] {
        if (recentCount_->value() > kestrova::minRecentFiles)
            recentCount_->setValue(recentCount_->value() - 1);
    });
    auto* clearHistory = new QPushButton(QStringLiteral("&Удалить историю"), general);
    clearHistory->setObjectName(QStringLiteral("Button3"));
    clearHistory->setAutoDefault(false);
    connect(clearHistory, &QPushButton::clicked, this, &SettingsWindow::clearHistoryRequested);
    historyRow->addWidget(new QLabel(QStringLiteral("Помнить список из"), general));
    historyRow->addWidget(recentCount_);
    historyRow->addWidget(countSpin);
    historyRow->addWidget(new QLabel(QStringLiteral("файлов"), general));
    historyRow->addStretch();
    historyRow->addWidget(clearHistory);
    generalLayout->addLayout(historyRow);
    generalLayout->addStretch();
    pages_->addTab(general, QStringLiteral("Общие"));

    auto* report = new QWidget(pages_);
    report->setObjectName(QStringLiteral("TabSheet2"));
    auto* reportLayout = new QVBoxLayout(report);
    sections_ = new QListWidget(report);
    sections_->setObjectName(QStringLiteral("CheckListBox1"));
    for (const std::string& title : kestrova::reportSectionTitles()) {
        auto* item = new QListWidgetItem(qtText(title), sections_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    // The list is as wide as its longest section title: no title is cut, no scroll bar.
    sections_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sections_->setMinimumWidth(sections_->sizeHintForColumn(0) + 2 * sections_->frameWidth());
    reportLayout->addWidget(sections_);
    pages_->addTab(report, QStringLiteral("Отчёт"));

    auto* apply = new QPushButton(QStringLiteral("&Применить"), this);
    apply->setObjectName(QStringLiteral("Button1"));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &SettingsWindow::Button1Click);
    auto* cancel = new QPushButton(QStringLiteral("&Отмена"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &SettingsWindow::reject);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // A fixed size that holds every control at its natural size.
    setFixedSize(layout->sizeHint().expandedTo(QSize(430, 270)));

    showSettings(session_.settings);
}

void SettingsWindow::showSettings(const kestrova::Settings& settings) {
    checkBox1_->setChecked(settings.autosave);
    CheckBox1Click();
    minutes_->setValue(settings.autosaveMinutes);
    checkBox2_->setChecked(settings.paretoFirst);
    checkBox3_->setChecked(settings.confirmExit);
    recentCount_->setValue(settings.recentFiles);
    for (int i = 0; i < kestrova::reportSectionCount; ++i)
        sections_->item(i)->setCheckState(settings.reportSections[i] ? Qt::Checked : Qt::Unchecked);
}

kestrova::Settings SettingsWindow::shownSettings() const {
    kestrova::Settings settings;
    settings.autosave = checkBox1_->isChecked();
    settings.autosaveMinutes = minutes_->value();
    settings.paretoFirst = checkBox2_->isChecked();
    settings.confirmExit = checkBox3_->isChecked();
    settings.recentFiles = recentCount_->value();
    for (int i = 0; i < kestrova::reportSectionCount; ++i)
        settings.reportSections[i] = sections_->item(i)->checkState() == Qt::Checked;
    return settings;
}

void SettingsWindow::CheckBox1Click() {
    panel2_->setEnabled(checkBox1_->isChecked());
}

void SettingsWindow::putIntoEffect() {
    emit settingsApplied(session_.settings);
}

void SettingsWindow::FormCreate() {
    kestrova::Settings settings;
    kestrova::SealedRead read;
    const kestrova::Status status =
        readSideFile(session_, optionsName, kestrova::SealedFileRole::Options, read);
    if (!status.ok()) {
        dialogs().error(this, messageText(status.message));
    } else if (read.outcome == kestrova::SealedRead::Outcome::Refused) {
        dialogs().error(this, messageText(read.message));
    } else if (read.outcome == kestrova::SealedRead::Outcome::Read &&
               !kestrova::readOptionsText(read.text, settings).ok()) {
        // A text the container accepted but that holds no usable settings is a damaged file.
        dialogs().error(this,
                        messageText(kestrova::refusalMessage(kestrova::SealedFileRole::Options)));
        removeProgramFile(session_, optionsName);
        settings = kestrova::Settings();
    }
    session_.settings = settings;
    showSettings(settings);
    putIntoEffect();
    pages_->setCurrentIndex(0);
}

void SettingsWindow::Button1Click() {
    session_.settings = shownSettings();
    const kestrova::Status written =
        writeSideFile(session_, optionsName, kestrova::optionsText(session_.settings));
    if (!written.ok())
        dialogs().error(this,
                        QStringLiteral("Файл %1 не сохранён:\n%2")
                            .arg(QString::fromLatin1(optionsName), messageText(written.message)));
    putIntoEffect();
    emit settingsSaved();
    accept();
}

void SettingsWindow::reject() {
    FormCreate();
    KestrovaWindow::reject();
}
