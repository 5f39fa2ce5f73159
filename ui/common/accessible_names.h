#pragma once
// Names for assistive technology. A screen reader says a control's accessible name when it
// takes the keyboard; Qt gives buttons, check boxes and labels their texts, but an input field,
// a list, a table or a slider is named only through a label that is its buddy. Every window
// names its unnamed controls whenever it is shown: after the buddy label; an editor inside a
// table after its column; else after the label beside it on its left or just above it; else
// after the window (its caption, or its first label when it has none, which also names a window
// without a caption). A name given here follows its label when the window is shown again.

class QWidget;

void nameControlsForAssistiveTechnology(QWidget* window);
