// The rule editor on a real display: a verbal criterion without a category chosen by the
// keyboard in the criterion box is refused with a message that comes after the box's own key
// handling, and the editor goes on.
#include "common_steps.h"

#include "model/base/codepage.h"
#include "model/base/task.h"

#include <QComboBox>
#include <X11/keysym.h>

using namespace desktop;

namespace {

class RuleEditor : public DesktopTest {};

TEST_F(RuleEditor, VerbalCriterionWithoutCategoryChosenByKeyboardIsRefused) {
    const QString supplier = QStringLiteral("Надёжность поставщика");
    onGui([&] {
        kestrova::findCriterion(session().task, coreTextChecked(supplier))->category.clear();
    });
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("Rules1"));
    user.waitActive(QStringLiteral("Form4"));
    user.click(user.control(QStringLiteral("Form4"), QStringLiteral("BitBtn1")));
    user.choosePopupItem(QStringLiteral("Simplerule1"));
    user.waitActive(QStringLiteral("Form15"));

    const auto criterion = user.control(QStringLiteral("Form15"), QStringLiteral("ComboBox1"));
    user.click(criterion); // opens the list
    user.type(QStringLiteral("Над"));
    user.key(XK_Return);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Категория для данного критерия не выбрана"));
    user.answerMessage();
    EXPECT_TRUE(waitUntil([&] {
        const auto* box = qobject_cast<const QComboBox*>(criterion.data());
        return box && box->currentIndex() == -1;
    })) << "the criterion box goes back to no choice";
    user.waitActive(QStringLiteral("Form15"));
    user.key(XK_Escape);
}

} // namespace
