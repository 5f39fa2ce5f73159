/*
 * Builds the scrolling area of the value windows and places control rows in its content widget at
 * fixed coordinates, with no layout. makeScrollBox creates the content widget and the add
 * functions parent their controls to it. addSpacer then grows it below the last row, and clearRows
 * empties it before the next filling while leaving column frames in place. Controls are found
 * again by object name: rowNumber reads the row out of a name, and focusFirstRow looks up the name
 * ending in 0.
 */
#include "ui/common/value_rows.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

QScrollArea* makeScrollBox(QWidget* parent, const QRect& geometry) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("ScrollBox1"));
    box->setGeometry(geometry);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(false);
    auto* content = new QWidget;
    // The content is narrower than the area by the vertical bar's width and 4 more, so it fits
    // without sideways scrolling; e.g. a 400-wide area with a 17-wide bar gives content 379 wide.
    content->resize(geometry.width() - box->verticalScrollBar()->sizeHint().width() - 4,
                    geometry.height() - 4);
    box->setWidget(content);
    return box;
}

QWidget* scrollContent(QScrollArea* box) {
    return box->widget();
}

void clearRows(QScrollArea* box) {
    for (QWidget* child : scrollContent(box)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QFrame*>(child) || qobject_cast<QLabel*>(child)) delete child;
}

QLabel* addNameLabel(QScrollArea* box, int row, const QString& name) {
    auto* label = new QLabel(name, scrollContent(box));
    label->setGeometry(5, rowTop(row), 207, 30);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setToolTip(name);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    label->show();
    return label;
}

void addSpacer(QScrollArea* box, int top, const QString& objectName) {
    auto* spacer = new QLabel(scrollContent(box));
    spacer->setObjectName(objectName);
    spacer->setGeometry(5, top, 0, 5);
    QWidget* content = scrollContent(box);
    // The content ends at the spacer's bottom but is never shorter than the viewport; e.g. a
    // spacer at top 95 gives 100, which in a 300-high viewport stays 300. The scroll then returns
    // to the top.
    content->resize(content->width(), std::max(top + 5, box->viewport()->height()));
    box->verticalScrollBar()->setValue(0);
}

void focusFirstRow(QScrollArea* box, const QString& prefix) {
    auto* first = scrollContent(box)->findChild<QWidget*>(prefix + QLatin1Char('0'),
                                                          Qt::FindDirectChildrenOnly);
    // With no row 0, as in an empty list, no control takes the focus.
    if (!first) return;
    first->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(first)) field->selectAll();
}

int rowNumber(const QObject* control, const QString& prefix) {
    const QString name = control->objectName();
    if (!name.startsWith(prefix)) return -1;
    bool ok = false;
    // Only the digits after the prefix count; e.g. with prefix "Edit", "Edit12" gives 12, while
    // "Edit" alone or "Editx" fails toInt and gives -1.
    const int row = name.mid(prefix.size()).toInt(&ok);
    return ok ? row : -1;
}

QLabel* addTitle(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* addColumnFrame(QScrollArea* box, const QString& objectName, int left, int width) {
    auto* frame = new QFrame(scrollContent(box));
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::Box);
    // The height is fixed at 4000 rather than taken from the rows; at 30 per row it reaches past
    // rowTop(133) = 3995.
    frame->setGeometry(left, 0, width, 4000);
    return frame;
}

QPushButton* addBottomButton(QWidget* window, const QString& objectName, const QString& caption,
                             int left, int top) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(objectName);
    // Not auto-default, so the button does not become the dialog's default button when it has the
    // focus.
    button->setAutoDefault(false);
    button->setGeometry(left, top, 90, 25);
    return button;
}
