/*
 * Builds the guide window and finds the guide file. The window loads the first existing candidate
 * page, keeps its anchor names as sections, and opens at the section named after the asking window
 * or the nearest window that owns it. HelpKey, installed on the whole application, turns a bare F1
 * into a queued openFor; MenuLetter settles an Alt letter shared by two menus of a bar in favour
 * of one menu. Before opening, the guide re-parents itself to the running modal window so it can
 * take input there.
 */
#include "ui/common/help_window.h"

#include "storage/install_layout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString guideTitle = QStringLiteral("Kestrova — руководство");
const QString notFoundText = QStringLiteral("Не найдено");

QString folderText(const std::string& folder) {
    return QFile::decodeName(folder.c_str());
}

// Every anchor name of the document's text.
QSet<QString> anchorsOf(const QTextDocument& document) {
    QSet<QString> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            for (const QString& name : fragment.fragment().charFormat().anchorNames())
                anchors.insert(name);
    return anchors;
}

QString missingGuideText() {
    QString text = QStringLiteral("<h2>Руководство не найдено</h2><p>Оно ищется здесь:</p><ul>");
    // Each place is escaped, because a folder name may hold characters that HTML would read as
    // markup.
    for (const QString& place : guideCandidates())
        text += QStringLiteral("<li>%1</li>").arg(place.toHtmlEscaped());
    return text + QStringLiteral("</ul>");
}

// The F1 key of every window. A key the shortcut system would see first is claimed in its
// override step, so it comes as a key press, which is taken here before the window sees it.
class HelpKey : public QObject {
  public:
    explicit HelpKey(HelpWindow& help) : QObject(&help), help_(help) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Both types are taken: accepting the ShortcutOverride makes Qt deliver F1 as a KeyPress
        // instead of a shortcut, and only the KeyPress opens the guide.
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        event->accept();
        if (type == QEvent::KeyPress) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // A QPointer, so the queued call gets null rather than a dangling pointer if the
            // window is destroyed first; with no widget watched, the active window stands in.
            QPointer<QWidget> window =
                widget != nullptr ? widget->window() : QApplication::activeWindow();
            // Opened at the next turn of the event loop, once the key's own handling has ended.
            QMetaObject::invokeMethod(
                &help_, [this, window] { help_.openFor(window); }, Qt::QueuedConnection);
        }
        return true;
    }

  private:
    HelpWindow& help_;
};

// Alt with a letter that two menus of a bar share: the shortcut system takes turns between
// them; this takes the key first and opens the menu that had the letter before.
class MenuLetter : public QObject {
  public:
    MenuLetter(QMenuBar& bar, QMenu& owner)
        : QObject(&bar), bar_(bar), owner_(owner), key_(QKeySequence::mnemonic(owner.title())) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &bar_ || event->type() != QEvent::Shortcut) return false;
        if (static_cast<QShortcutEvent*>(event)->key() != key_) return false;
        // Setting the owner's action as the bar's active action picks that menu every time,
        // instead of taking turns.
        bar_.setActiveAction(owner_.menuAction());
        return true;
    }

  private:
    QMenuBar& bar_;
    QMenu& owner_;
    QKeySequence key_;
};

} // namespace

QStringList guideCandidates() {
    // Places in lookup order: beside the program, under the install prefix derived from the
    // program's folder, then the system doc folder; an empty folder adds no place.
    const std::string beside = kestrova::executableFolder();
    QStringList places;
    if (!beside.empty()) places << folderText(beside) + QStringLiteral("guide/index.html");
    const std::string prefix = kestrova::installPrefix(beside);
    if (!prefix.empty())
        places << folderText(prefix) + QStringLiteral("share/doc/kestrova/html/index.html");
    const QString system = QStringLiteral("/usr/share/doc/kestrova/html/index.html");
    // The system place is left out when the prefix already gives the same path, so no place is
    // listed twice.
    if (!places.contains(system)) places << system;
    return places;
}

QString guideFile() {
    for (const QString& place : guideCandidates())
        if (QFile::exists(place)) return place;
    return {};
}

QString aboutText(const QString& programFolder, const QString& configFile) {
    return QStringLiteral("Kestrova %1\nМногокритериальный выбор из альтернатив по "
                          "взвешенным критериям и правилам.\n\nЛицензия: GNU GPL версии 3 "
                          "или более поздней.\n\nПапка программы: %2\nФайл ключа: %3")
        .arg(QStringLiteral(KESTROVA_VERSION), QDir::toNativeSeparators(programFolder),
             configFile.isEmpty() ? QStringLiteral("нет") : QDir::toNativeSeparators(configFile));
}

HelpWindow::HelpWindow(Session& session, QWidget* parent, const QString& guide)
    : KestrovaWindow(session, parent), guide_(guide) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(guideTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    resize(780, 620);

    auto* back = new QPushButton(QStringLiteral("На&зад"));
    back->setObjectName(QStringLiteral("BackButton"));
    auto* home = new QPushButton(QStringLiteral("&Содержание"));
    home->setObjectName(QStringLiteral("ContentsButton"));
    auto* searchLabel = new QLabel(QStringLiteral("&Найти:"));
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("SearchField"));
    searchField_->setClearButtonEnabled(true);
    searchField_->setPlaceholderText(QStringLiteral("слово или часть слова"));
    // The buddy lets Alt with the label's letter move the focus to the search field, and it names
    // the field for screen readers.
    searchLabel->setBuddy(searchField_);
    auto* next = new QPushButton(QStringLiteral("&Далее"));
    next->setObjectName(QStringLiteral("FindNextButton"));
    // No button is auto-default, so a button that has had the focus does not become the default
    // and take the Return pressed in the search field.
    next->setAutoDefault(false);
    back->setAutoDefault(false);
    home->setAutoDefault(false);
    searchResult_ = new QLabel;
    searchResult_->setObjectName(QStringLiteral("SearchResult"));

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("GuideText"));
    browser_->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(home);
    bar->addSpacing(12);
    bar->addWidget(searchLabel);
    bar->addWidget(searchField_, 1);
    bar->addWidget(next);
    bar->addWidget(searchResult_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    // Back is enabled only while the browser has history to go back to; it starts disabled.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    back->setEnabled(false);
    // An empty section and no window: the guide opens at the top of its first page and stays where
    // it is.
    connect(home, &QPushButton::clicked, this, [this] { openAt({}, nullptr); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(false); });
    // Shift+Return searches backwards; the modifier state is read at the moment of the signal.
    connect(searchField_, &QLineEdit::returnPressed, this,
            [this] { findNext(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
    connect(searchField_, &QLineEdit::textChanged, searchResult_, &QLabel::clear);
    loadGuide();
}

void HelpWindow::loadGuide() {
    // A missing file shows the list of places searched, and sections_ is not filled.
    if (guide_.isEmpty() || !QFile::exists(guide_)) {
        browser_->setHtml(missingGuideText());
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(guide_));
    // The anchors are read once, after the page is loaded; they are the guide's sections.
    sections_ = anchorsOf(*browser_->document());
}

QString HelpWindow::shownSection() const {
    return browser_->source().fragment();
}

void HelpWindow::openAt(const QString& section, QWidget* over) {
    // Re-parenting is skipped when the target is this window or is already its parent.
    if (over != nullptr && over != this && over != parentWidget()) placeOver(over);
    if (!guide_.isEmpty() && QFile::exists(guide_)) {
        QUrl page = QUrl::fromLocalFile(guide_);
        if (hasSection(section)) page.setFragment(section);
        browser_->setSource(page);
        // The same page at another anchor is only scrolled; the first page starts at its top.
        if (!hasSection(section)) browser_->verticalScrollBar()->setValue(0);
    }
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

void HelpWindow::openFor(QWidget* window) {
    // A running modal window wins as the place to stand over, since only its windows take input;
    // the section still comes from the window chain.
    QWidget* over = QApplication::activeModalWidget();
    // Walks from the window up through each owner's top-level window and stops at the first whose
    // objectName is a section of the guide.
    for (QWidget* w = window; w != nullptr;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (!hasSection(w->objectName())) continue;
        openAt(w->objectName(), over != nullptr ? over : w);
        return;
    }
    openAt({}, over != nullptr ? over : window);
}

// The guide stands over the window it is opened for: a window of a modal window takes input
// while that window is modal. Moved while shown, it keeps its place and size.
void HelpWindow::placeOver(QWidget* over) {
    // The place is saved before setParent, which makes the widget invisible, and is set back
    // after; openAt's show() then shows the window again.
    const bool shown = isVisible();
    const QRect place = geometry();
    if (shown) QDialog::setVisible(false);
    setParent(over, windowFlags());
    if (shown) setGeometry(place);
}

void HelpWindow::findNext(bool backwards) {
    const QString text = searchField_->text();
    if (text.isEmpty()) return;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // The search goes on from the current cursor; on a miss it wraps once to the start (or to the
    // end when backwards) and tries again.
    bool found = browser_->find(text, flags);
    if (!found) {
        QTextCursor start(browser_->document());
        if (backwards) start.movePosition(QTextCursor::End);
        browser_->setTextCursor(start);
        found = browser_->find(text, flags);
    }
    searchResult_->setText(found ? QString() : notFoundText);
}

void keepMenuLetter(QMenuBar& bar, QMenu& owner) {
    // The filter has the bar as its QObject parent, so it lives as long as the bar.
    bar.installEventFilter(new MenuLetter(bar, owner));
}

void installHelpKey(HelpWindow& help) {
    // Installed on qApp, so F1 is seen for every widget of every window; the filter's parent is
    // the guide window.
    qApp->installEventFilter(new HelpKey(help));
}
