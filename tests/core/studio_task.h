#pragma once
// A small complete task used by several tests: two alternatives under a numeric, a graphical
// and a verbal criterion, a weighted simple rule and a production constraint that Альфа breaks.

#include "task_builder.h"

namespace kestrova::testing {

inline void setRuleRow(Task& task, int row, const char* utf8Text) {
    task.rules.setRowCount(std::max(task.rules.rowCount(), row + 1));
    task.rules.setCell(row, 1, cp(utf8Text));
}

inline Task studioTask() {
    TaskBuilder b;
    b.alternatives({"Альфа", "Бета"})
        .criterion("Цена", "Ч", "40", {1500, 1200}, 999.5, 2000)
        .criterion("Экран", "Г", "30", {80, 41})
        .criterion("Риск", "В", "30", {67, 33}, 100, 0, "Риск")
        .rule("R1", "Цена", "Желательно", "Меньше", 1300, 20)
        .rule("P2", "Риск", "Должен быть", "Больше", 67, 0, "Экран", "Больше", 50);
    Task task = b.task();
    setRuleRow(task, 1, "Цена Желательно Меньше 1300");
    setRuleRow(task, 2, "                    (Вес = 20)");
    setRuleRow(task, 3, "Если Экран Больше 50");
    setRuleRow(task, 4, "То Риск Должен быть Больше Минимальный");
    setRuleRow(task, 5, "                    (Правило - ограничение)");
    task.ctList.push_front(
        {cp("Риск"), {{cp("Отсутствие"), 100}, {cp("Минимальный"), 67}, {cp("Допустимый"), 33}}});
    return task;
}

} // namespace kestrova::testing
