// Qt's standard dialogs as the program sets the toolkit up: they speak Russian, the save
// dialog puts the file type's extension on a bare name before it asks about replacing a file,
// and refuses read-only files and missing folders; hints disappear after three seconds. The
// real dialogs are driven here (offscreen), through their own controls.
#include "ui/app/startup.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>

namespace {

const QString taskType = QStringLiteral("Файлы сохранений (*.lyr)");
const QString rtfType = QStringLiteral("*.rtf (*.rtf)");
const QString txtType = QStringLiteral("*.txt (*.txt)");

// The steps still waiting for their window; a test that ends drops them.
QObject& waitingSteps() {
    static QObject steps;
    return steps;
}

// Runs `step` on the next modal window of kind T once it shows, from inside its own loop;
// a step that failed closes the window.
template <typename T> void whenShown(std::function<void(T*)> step) {
    auto* timer = new QTimer(&waitingSteps());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        step(window);
        if (QTest::currentTestFailed() && window->isVisible()) window->reject(); // no hang
    });
    timer->start();
}

// Types `name` in the save dialog and presses its Save button.
void typeAndSave(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(edit && buttons);
    // Typed with the focus in the name field, as a person does: the dialog then drops the
    // files it had selected in its list for an earlier name.
    dialog->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(name);
    buttons->button(QDialogButtonBox::Save)->click();
}

// Notes the text of the next message box and presses its button `which` (0: the first).
void answerBox(QString& text, QMessageBox::StandardButton which = QMessageBox::NoButton) {
    whenShown<QMessageBox>([&text, which](QMessageBox* box) {
        text = box->text();
        QAbstractButton* button =
            which == QMessageBox::NoButton ? box->buttons().value(0) : box->button(which);
        QVERIFY(button);
        button->click();
    });
}

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
}

} // namespace

class StandardDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QTemporaryDir work_; // the program's working folder
    QString path(const QString& name) const { return dir_.filePath(name); }

    QString save(SaveFileRequest& request) { return dialogs().saveFile(nullptr, request); }
    SaveFileRequest request(const QStringList& types, bool refuseReadOnly = false) const {
        return SaveFileRequest{QStringLiteral("Выберите имя файла"), dir_.path(), types,
                               types.value(0), refuseReadOnly};
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(prepareToolkit());
        // Qt once took "report" for a folder when the working folder had one of that name.
        QVERIFY(QDir(work_.path()).mkdir(QStringLiteral("report")));
        QVERIFY(QDir::setCurrent(work_.path()));
    }
    void cleanup() { qDeleteAll(waitingSteps().children()); }

    void qtSpeaksRussianAfterStartUp() {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QStringLiteral("&Имя файла:"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Перейти к:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
    }

    void fileTypeGivesTheExtension_data() {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("task files") << taskType << QStringLiteral("lyr");
        QTest::newRow("rich text") << rtfType << QStringLiteral("rtf");
        QTest::newRow("several patterns") << QStringLiteral("CSV (*.csv *.txt)") << "csv";
        QTest::newRow("bare pattern") << QStringLiteral("*.pdf") << QStringLiteral("pdf");
        QTest::newRow("any file") << QStringLiteral("Все файлы (*)") << QString();
        QTest::newRow("any extension") << QStringLiteral("Все файлы (*.*)") << QString();
    }
    void fileTypeGivesTheExtension() {
        QFETCH(QString, fileType);
        QFETCH(QString, suffix);
        QCOMPARE(fileTypeSuffix(fileType), suffix);
    }

    // The fault this guards against: "foo" typed while foo.lyr exists replaced foo.lyr without
    // a question, because the extension was added after the dialog had closed.
    void aBareNameThatExistsWithTheExtensionIsAskedAbout() {
        touch(path(QStringLiteral("foo.lyr")));
        SaveFileRequest asked = request({taskType}, true);
        QString question;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            answerBox(question, QMessageBox::No); // No: the dialog stays for another name
            typeAndSave(dialog, QStringLiteral("foo"));
            QVERIFY(dialog->isVisible());
            QCOMPARE(question, QStringLiteral("foo.lyr уже существует.\nЗаменить его?"));
            answerBox(question, QMessageBox::Yes);
            typeAndSave(dialog, QStringLiteral("foo"));
        });
        QCOMPARE(save(asked), path(QStringLiteral("foo.lyr")));
        QCOMPARE(asked.fileType, taskType);
    }

    void theExtensionFollowsTheFileTypeChosenInTheDialog() {
        touch(path(QStringLiteral("report.txt")));
        SaveFileRequest asked = request({rtfType, txtType});
        QString question;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            QTest::keyClick(types, Qt::Key_Down); // the user picks "*.txt"
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
            answerBox(question, QMessageBox::Yes);
            typeAndSave(dialog, QStringLiteral("report"));
        });
        QCOMPARE(save(asked), path(QStringLiteral("report.txt")));
        QCOMPARE(question, QStringLiteral("report.txt уже существует.\nЗаменить его?"));
        QCOMPARE(asked.fileType, txtType);
    }

    void aNewNameIsTakenWithoutAQuestion() {
        SaveFileRequest asked = request({rtfType, txtType});
        whenShown<QFileDialog>(
            [](QFileDialog* dialog) { typeAndSave(dialog, QStringLiteral("fresh")); });
        QCOMPARE(save(asked), path(QStringLiteral("fresh.rtf")));
        QCOMPARE(asked.fileType, rtfType);
    }

    void aReadOnlyFileOrAMissingFolderIsRefusedAndTheDialogStays() {
        const QString readOnly = path(QStringLiteral("locked.lyr"));
        touch(readOnly);
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
        SaveFileRequest asked = request({taskType}, true);
        QString refusal;
        QString folderRefusal;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            answerBox(refusal);
            typeAndSave(dialog, QStringLiteral("locked"));
            QVERIFY(dialog->isVisible());
            answerBox(folderRefusal);
            typeAndSave(dialog, QStringLiteral("gone/task"));
            QVERIFY(dialog->isVisible());
            typeAndSave(dialog, QStringLiteral("unlocked"));
        });
        QCOMPARE(save(asked), path(QStringLiteral("unlocked.lyr")));
        QCOMPARE(refusal, QStringLiteral("Файл locked.lyr доступен только для чтения.\n"
                                         "Выберите другое имя файла."));
        QCOMPARE(folderRefusal,
                 QStringLiteral("Папка %1 не найдена.").arg(path(QStringLiteral("gone"))));
        QFile kept(readOnly);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }

    void hintsDisappearAfterThreeSeconds() {
        QLabel label(QStringLiteral("Альфа"));
        label.setToolTip(QStringLiteral("Альфа Про 14"));
        QLabel ownTime(QStringLiteral("Бета"));
        ownTime.setToolTipDuration(500);
        label.show();
        ownTime.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.toolTipDuration(), hintHidePause);
        QCOMPARE(ownTime.toolTipDuration(), 500);

        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&label, &hover);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Альфа Про 14"));
        // Qt's own time for a text this short would be ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 6000);
    }
};

QTEST_MAIN(StandardDialogsTest)
#include "standard_dialogs_test.moc"
