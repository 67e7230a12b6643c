#include "ui/focus.h"

#include <QLineEdit>

namespace merovia::ui {
namespace {

constexpr const char* modalProperty = "coversWindow";

bool isEditor(const QWidget* widget) {
    const auto* editor = qobject_cast<const QLineEdit*>(widget);
    return editor && !editor->isReadOnly();
}

} // namespace

QWidgetList tabStops(const QWidget* root) {
    QWidgetList stops;
    for (QWidget* widget = root->nextInFocusChain(); widget != root; widget = widget->nextInFocusChain()) {
        const bool takesTab = (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
        if (takesTab && root->isAncestorOf(widget) && widget->isVisibleTo(root) && widget->isEnabled())
            stops << widget;
    }
    return stops;
}

void takeFocus(QWidget* root) {
    if (const QWidget* modal = topModal(root->window()); modal && !modal->isAncestorOf(root))
        return;
    const QWidgetList stops = tabStops(root);
    const auto editor = std::ranges::find_if(stops, isEditor);
    QWidget* target = editor == stops.end() ? root : *editor;
    if (QWidget* earlier = root->focusWidget(); earlier && earlier->isVisibleTo(root))
        target = earlier;
    target->setFocus(Qt::OtherFocusReason);
}

void markAsModal(QWidget* overlay) {
    overlay->setProperty(modalProperty, true);
}

QWidget* topModal(const QWidget* window) {
    QWidget* topmost = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(modalProperty).toBool() && !child->isHidden())
            topmost = child;
    }
    return topmost;
}

} // namespace merovia::ui
