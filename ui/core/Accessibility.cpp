#include "ui/core/Accessibility.h"

#include "ui/core/TControl.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* Roles(const QString& /*className*/, QObject* object) {
    const TControl* control = TControl::FromWidget(object);
    if (!control || control->AccessibleRole() == QAccessible::NoRole)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), control->AccessibleRole());
}

} // namespace

namespace Accessibility {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Roles);
        return true;
    }();
    (void)installed;
}

} // namespace Accessibility
