// A companion stays directly above its own window whatever opens over that window: a message
// box of the window, or a window opened from the companion. Only the box (or that window) may
// stand above the companion; the window the pair was opened from never does.

#include "common_steps.h"

#include <QMessageBox>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class Stacking : public DesktopTest {};

const StartingTask rangeStart("Stacking.RangeWindowStaysAboveTheEditorWhileABoxOfItsWindowIsOpen",
                              threeCriteria);
const StartingTask pickerStart("Stacking.PreferencePickerStaysAboveTheEditorWhileABoxIsOpen",
                               threeCriteria);

// Records a failure unless, at each corner of the companion, the X server shows the companion or
// one of the windows allowed over it.
void expectCompanionInSight(User& user, const QPointer<QWidget>& companion,
                            const QStringList& allowedAbove) {
    const QRect place = user.screenRect(companion).adjusted(5, 5, -5, -5);
    const QString name = onGui([&] { return companion->objectName(); });
    for (const QPoint& corner :
         {place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()}) {
        QString onTop;
        for (int waited = 0; waited < 3000; waited += 50) { // the restack after a showing
            onTop = user.windowOnTopAt(corner);
            if (onTop == name || allowedAbove.contains(onTop)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(onTop == name || allowedAbove.contains(onTop))
            << utf8(name) << " is covered by " << utf8(onTop) << " at (" << corner.x() << ","
            << corner.y() << ")";
    }
}

// "Значение вне диапазона" over the numeric values: the range window stays above the values
// window and the criteria editor.
TEST_F(Stacking, RangeWindowStaysAboveTheEditorWhileABoxOfItsWindowIsOpen) {
    openValuesOf(user, price);
    user.waitActive(QStringLiteral("Form6"));
    const QPointer<QWidget> range = user.window(QStringLiteral("Form7"));
    user.retype(user.control(QStringLiteral("Form6"), QStringLiteral("Cur0")),
                QStringLiteral("500"));
    user.key(XK_Return);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Значение вне диапазона"));
    expectCompanionInSight(user, range, {QStringLiteral("QMessageBox")});
    user.answerMessage();
    user.waitActive(QStringLiteral("Form6"));
    expectCompanionInSight(user, range, {});
}

// A box of the comparison window ("Вычислить веса" on an empty matrix): the picker stays above
// the comparison window and the criteria editor.
TEST_F(Stacking, PreferencePickerStaysAboveTheEditorWhileABoxIsOpen) {
    openCriteriaEditor(user);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
    user.waitActive(QStringLiteral("Form16"));
    const QPointer<QWidget> picker = user.window(QStringLiteral("Form17"));
    user.click(user.control(QStringLiteral("Form16"), QStringLiteral("BitBtn2")));
    user.waitForMessage();
    expectCompanionInSight(user, picker, {QStringLiteral("QMessageBox")});
    user.answerMessage();
    user.waitActive(QStringLiteral("Form16"));
    expectCompanionInSight(user, picker, {});
}

// The dictionary editor opened from the category picker's "&Словарь": the picker stays above
// the verbal values window and the criteria editor, under the dictionary editor.
TEST_F(Stacking, CategoryPickerStaysAboveTheEditorWhileTheDictionaryEditorIsOpen) {
    openValuesOf(user, supplier);
    user.waitActive(QStringLiteral("Form8"));
    const QPointer<QWidget> picker = user.window(QStringLiteral("Form9"));
    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn2")));
    user.click(user.control(QStringLiteral("Form9"), QStringLiteral("BitBtn1")));
    user.waitActive(QStringLiteral("Form10"));
    expectCompanionInSight(user, picker, {QStringLiteral("Form10")});
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form9"));
    expectCompanionInSight(user, picker, {});
}

} // namespace
