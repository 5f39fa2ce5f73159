#pragma once
// What assistive technology (a screen reader, through AT-SPI) reads of a widget that paints a
// list of items itself, such as the rows of the results window and the lines of the detailed
// window: the widget is a list whose children are its items, each read as one text with its
// place on the screen. Qt's own accessibility sees nothing inside a painted widget.
//
// A widget takes part by deriving from PaintedItems as well as from QWidget and calling
// `announcePaintedItems(this)` in its constructor; it tells of changes through the notify
// functions.

#include <QRect>
#include <QString>

class QWidget;

class PaintedItems {
  public:
    virtual ~PaintedItems() = default;
    virtual int accessibleItemCount() const = 0;
    // Items count from 0.
    virtual QString accessibleItemText(int index) const = 0;
    virtual QRect accessibleItemRect(int index) const = 0; // in the widget's coordinates
    // The item that holds the keyboard (the selected row); -1 for none.
    virtual int accessibleFocusItem() const { return -1; }
};

// Makes assistive technology read `widget` (a PaintedItems) as its list of items.
void announcePaintedItems(QWidget* widget);

// Tells assistive technology that the items of `widget` changed, or which one took the focus.
void notifyPaintedItemsChanged(QWidget* widget);
void notifyPaintedItemFocused(QWidget* widget, int index);
