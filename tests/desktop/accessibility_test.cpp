// What a screen reader reads of the results: through AT-SPI, as assistive technology reads
// the program, each ranked row of the results window and each line of the detailed evaluation
// is found with its text.

#include "common_steps.h"

#include "ui/app/program_windows.h"
#include "ui/results/detailed_window.h"
#include "ui/results/results_rows.h"
#include "ui/results/results_window.h"

#include <cstdio>
#include <string>

using namespace desktop;

namespace {

class Accessibility : public DesktopTest {};

// The accessibility tree as the reader prints it, once a line holds `wanted`.
std::string accessibleTree(const std::string& wanted) {
    const std::string command =
        std::string(KESTROVA_SOURCE_DIR "/tests/desktop/accessible_tree.py '") + wanted + "'";
    std::string tree;
    if (FILE* reader = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, reader))
            tree.append(buffer, n);
        ::pclose(reader);
    }
    return tree;
}

// The lines a reader finds for the painted items of a widget.
std::vector<std::string> spokenItems(QWidget* widget) {
    return onGui([widget] {
        auto* items = dynamic_cast<PaintedItems*>(widget);
        std::vector<std::string> lines;
        for (int i = 0; i < items->accessibleItemCount(); ++i)
            lines.push_back("list item: " + utf8(items->accessibleItemText(i)));
        return lines;
    });
}

void expectEveryItemRead(const std::vector<std::string>& items, const std::string& tree) {
    ASSERT_FALSE(items.empty());
    for (const std::string& item : items)
        EXPECT_NE(tree.find(item), std::string::npos) << item << "\nnot in the tree:\n" << tree;
}

TEST_F(Accessibility, AScreenReaderReadsTheRankingAndTheDetailedLines) {
    evaluateFromTheMenu(user, QStringLiteral("N3"));
    const auto rows = user.control(QStringLiteral("Form11"), QStringLiteral("Rows"));
    const std::vector<std::string> ranking = spokenItems(rows);
    // "1. <name>: <total> из <maximum>, допустима", in the order of the ranking.
    const kestrova::ResultRow first =
        onGui([] { return windows().resultsWindow->view().rows.front(); });
    EXPECT_EQ(ranking.front().rfind("list item: 1. " + kestrova::toUtf8(first.name) + ": " +
                                        first.totalText + " из ",
                                    0),
              0u)
        << ranking.front();
    expectEveryItemRead(ranking, accessibleTree(ranking.back()));

    user.rightClick(rows, ResultsRows::nameRect(1).center());
    user.choosePopupItem(QStringLiteral("N2"));
    user.waitActive(QStringLiteral("Form12"));
    const auto lines = user.control(QStringLiteral("Form12"), QStringLiteral("Lines"));
    const std::vector<std::string> detailed = spokenItems(lines);
    expectEveryItemRead(detailed, accessibleTree(detailed.back()));
}

} // namespace
