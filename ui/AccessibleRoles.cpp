/*
 * Hooks a factory into Qt's accessibility support that picks a role from the control behind a
 * widget; a null result leaves the object to Qt's other factories.
 */
#include "ui/AccessibleRoles.h"

#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TPanel.h"
#include "ui/TStaticText.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* Roles(const QString& /*className*/, QObject* object) {
    // The widget check is what makes the unchecked cast below valid.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const TControl* control = TControl::FromWidget(widget);
    if (!control)
        return nullptr;
    if (dynamic_cast<const TForm*>(control))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (dynamic_cast<const TGroupBox*>(control))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (dynamic_cast<const TPanel*>(control))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (dynamic_cast<const TStaticText*>(control))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

} // namespace

void AccessibleRoles::Install() {
    // The initializer of a local static runs on the first call alone, so the factory is registered
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(Roles);
        return true;
    }();
    (void)installed;
}
