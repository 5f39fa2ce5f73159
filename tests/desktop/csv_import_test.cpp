// "&Импорт из CSV…" from the keyboard: Alt+Ф opens the File menu, И the import, the file
// dialog takes a typed name, the import window takes a direction and imports on Alt+И, and the
// two boxes (losing the task, the summary) answer to Enter.
// The imported task is then untitled, as after "&Новый".

#include "common_steps.h"

#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class CsvImportMenu : public DesktopTest {};

TEST_F(CsvImportMenu, TheMenuFlowByKeyboardReplacesTheTask) {
    const QString path =
        onGui([] { return session().programFolder; }) + QStringLiteral("table.csv");
    {
        QFile file(path);
        DESKTOP_REQUIRE(file.open(QIODevice::WriteOnly), "cannot write " + utf8(path));
        file.write(QStringLiteral("Альтернатива;Цена;Масса\r\n"
                                  "Вес;50;50\r\n"
                                  "Первый;100;1,5\r\n"
                                  "Второй;200;2\r\n")
                       .toUtf8());
    }

    step("Alt+Ф: the File menu");
    user.key(XK_Cyrillic_ef, Alt);
    DESKTOP_REQUIRE(waitUntil([] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        return menu && menu->objectName() == QLatin1String("File1");
                    }),
                    "Alt+Ф does not open the File menu");
    // "&История" shares the letter: with recent files the first И only selects the import.
    user.key(XK_Cyrillic_i);
    if (!waitUntil(fileDialogActive, 1500)) user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil(fileDialogActive), "И in the File menu opens no file dialog");

    user.type(path);
    user.key(XK_Return);
    step("the import window: the price's direction by the keyboard, Alt+И imports");
    user.waitActive(QStringLiteral("CsvImport"));
    EXPECT_EQ(onGui([] { return QApplication::focusWidget()->objectName(); }),
              QStringLiteral("Type1"));
    user.key(XK_Tab);
    user.key(XK_Down); // "меньше — лучше"
    user.key(XK_Cyrillic_i, Alt);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Несохранённые данные будут утеряны"));
    user.answerMessage();
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Импортировано альтернатив: 2, критериев: 2"));
    user.answerMessage();

    EXPECT_EQ(onGui([] { return qtText(session().task.alternatives.cell(1, 0)); }),
              QStringLiteral("Второй"));
    EXPECT_EQ(storedValue(QStringLiteral("Масса"), QStringLiteral("Первый")), 1.5);
    EXPECT_EQ(
        onGui([] { return kestrova::findCriterion(session().task, kestrova::cp("Цена"))->best; }),
        100.0);
    EXPECT_EQ(onGui([] { return windows().mainWindow->windowTitle(); }),
              QStringLiteral("Kestrova"));
    user.waitActive(QStringLiteral("Form1")); // the main window has the keyboard again
}

} // namespace
