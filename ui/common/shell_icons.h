#pragma once
// Icons of the main menu's items: the desktop theme's icon when the theme has one, otherwise
// a small drawing bundled with the program; each built once (ui/common/icon_cache.h).

#include <QIcon>

enum class MenuIcon {
    New,
    Save,
    SaveAs,
    Open,
    History,
    Exit,
    Alternatives,
    Criteria,
    Rules,
    Evaluation,
    Report,
    Dictionary,
    Settings,
    ImportTable,
    ExportTable,
    Contents,
    About,
};

QIcon menuIcon(MenuIcon icon);
