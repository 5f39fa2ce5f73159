// The report window's PDF export of a long report: the progress dialog takes the keyboard, Esc
// in it stops the export, the old file stays whole and the keyboard goes back to the report.

#include "common_steps.h"

#include "ui/app/program_windows.h"
#include "ui/results/report_window.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ReportWindow : public DesktopTest {};

// Данные → Оценка → По критериям, its two windows closed: the report is enabled.
void evaluateAndCloseTheResults(User& user) {
    evaluateFromTheMenu(user, QStringLiteral("N3"));
    user.click(user.control(QStringLiteral("Form11"), QStringLiteral("BitBtn1")));
    user.waitActive(QStringLiteral("Form1"));
}

TEST_F(ReportWindow, EscStopsALongExportAndTheReportHasTheKeyboardAgain) {
    const QString folder = onGui([] { return session().programFolder; });
    const QString path = folder + QStringLiteral("report.pdf");
    {
        QFile old(path);
        DESKTOP_REQUIRE(old.open(QIODevice::WriteOnly), "cannot write " + utf8(path));
        old.write("the old file");
    }
    evaluateAndCloseTheResults(user);
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("N11"));
    user.waitActive(QStringLiteral("Form13"));
    // The longest report the editors allow has some 200,000 lines: its export lasts seconds.
    onGui([] {
        std::vector<std::string> lines;
        for (int i = 1; i <= 200000; ++i)
            lines.push_back(kestrova::cp("Строка ") + std::to_string(i));
        windows().reportWindow->setReport(std::move(lines));
    });

    user.chooseMenu(QStringLiteral("Form13"), QStringLiteral("N1"), QStringLiteral("PdfExport1"));
    DESKTOP_REQUIRE(waitUntil(fileDialogActive), "Экспорт в PDF opens no file dialog");
    user.type(path);
    user.key(XK_Return);
    // The file dialog asks before it replaces the file: «Да».
    EXPECT_TRUE(user.waitForMessage().startsWith(QStringLiteral("report.pdf")));
    user.click(onGui([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return QPointer<QWidget>(box ? box->button(QMessageBox::Yes) : nullptr);
    }));

    step("the progress dialog has the keyboard; Esc stops the export");
    user.waitActive(QStringLiteral("LongWorkProgress"), 8000);
    user.key(XK_Escape);
    const QPointer<QWidget> view =
        user.control(QStringLiteral("Form13"), QStringLiteral("RichEdit1"));
    user.waitActive(QStringLiteral("Form13"));
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(view) && xActiveIs(view); }),
                    "the report's view does not have the keyboard after the export stopped");
    QFile kept(path);
    DESKTOP_REQUIRE(kept.open(QIODevice::ReadOnly), "the old file is gone");
    EXPECT_EQ(kept.readAll(), QByteArray("the old file"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*report*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")})
        << "a stopped export leaves nothing beside the old file";

    user.key(XK_x, Alt); // the report closes; the main window has the keyboard
    user.waitActive(QStringLiteral("Form1"));
}

} // namespace
