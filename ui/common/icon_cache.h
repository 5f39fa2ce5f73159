#pragma once
// Icons built once per run: every request for one theme name gets the same icon. The desktop
// theme is searched for it only when the icon is first drawn (a menu opens), not while the
// windows are created at start-up; when the theme has no such icon, the drawing that `draw`
// makes stands in. Safe to use on the user-interface thread only.

#include <QIcon>

#include <functional>

// `draw` makes the bundled icon; it is called at most once per name, and only when needed.
QIcon cachedThemeIcon(const char* themeName, std::function<QIcon()> draw);
