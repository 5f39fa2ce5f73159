/*
 * Shows a widget that paints its own items to Qt's accessibility layer as a list with one child
 * per item. A factory installed once per process answers for any QWidget that also derives from
 * PaintedItems. The list interface registers item interfaces lazily and keeps their ids, and each
 * item asks the widget for its count, text, rect and focus item on every read. The notify
 * functions send reorder and focus events so assistive technology reads the list again.
 */
#include "ui/common/painted_items_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// A cross-cast, which works because a widget that takes part derives from both QWidget and
// PaintedItems; null for any other object.
PaintedItems* itemsOf(QObject* object) {
    return dynamic_cast<PaintedItems*>(object);
}

// One painted item: a list item with a text and a place, no children of its own.
class PaintedItemAccessible final : public QAccessibleInterface {
  public:
    PaintedItemAccessible(QWidget* widget, int index) : widget_(widget), index_(index) {}

    bool isValid() const override {
        // An item stays registered when the list shrinks, so an index at or past the current count
        // makes it invalid rather than pointing at another item. A destroyed widget clears
        // widget_.
        return widget_ && index_ < itemsOf(widget_)->accessibleItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return itemsOf(widget_)->accessibleItemText(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = itemsOf(widget_)->accessibleItemRect(index_);
        // The widget gives rects in its own coordinates; only the top-left corner is mapped to the
        // screen, and the size is kept.
        return {widget_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.focusable = true;
        state.selectable = true;
        // Selected means this is the widget's focus item; focused also needs the widget itself to
        // hold the keyboard.
        const bool current = isValid() && itemsOf(widget_)->accessibleFocusItem() == index_;
        state.selected = current;
        state.focused = current && widget_->hasFocus();
        state.invisible = !widget_ || !widget_->isVisible();
        return state;
    }

  private:
    QPointer<QWidget> widget_;
    int index_;
};

// The painted widget as a list of its items. The items' interfaces are made on demand and kept
// by index: an item reads its widget afresh every time, so a changed list needs no new ones.
class PaintedListAccessible final : public QAccessibleWidget {
  public:
    explicit PaintedListAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::List) {}
    ~PaintedListAccessible() override {
        for (const QAccessible::Id id : children_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return items()->accessibleItemCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Interfaces are made for every index up to the one asked for: asking for child 5 first
        // registers 0 to 5, so each id in children_ sits at its item's index.
        while (static_cast<int>(children_.size()) <= index) {
            auto* item = new PaintedItemAccessible(widget(), static_cast<int>(children_.size()));
            children_.push_back(QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Ids past the current count stay registered but are reported as no child.
        for (int i = 0; i < static_cast<int>(children_.size()); ++i)
            if (QAccessible::accessibleInterface(children_[static_cast<std::size_t>(i)]) == child)
                return i < childCount() ? i : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (items()->accessibleItemRect(i).contains(local)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int focused = items()->accessibleFocusItem();
        return focused >= 0 && widget()->hasFocus() ? child(focused) : nullptr;
    }

  private:
    PaintedItems* items() const { return itemsOf(widget()); }

    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* paintedItemsFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && itemsOf(widget) ? new PaintedListAccessible(widget) : nullptr;
}

} // namespace

void announcePaintedItems(QWidget*) {
    // The widget argument is not needed: the factory picks widgets by the cross-cast, so one
    // installation covers every PaintedItems widget.
    static const bool installed = [] {
        QAccessible::installFactory(paintedItemsFactory);
        return true;
    }();
    (void)installed;
}

void notifyPaintedItemsChanged(QWidget* widget) {
    // Nothing is built or sent while no assistive technology is listening.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void notifyPaintedItemFocused(QWidget* widget, int index) {
    if (!QAccessible::isActive() || index < 0) return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}
