// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Accessibility.h"

#include "ui/core/TControl.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

namespace {

// Qt's accessibility factory is a plain function: what it makes for the
// application reaches the application's support through Qt's application
// object, under this name, and finds none once the support has gone.
constexpr char SupportProperty[] = "wertparameter.accessibility";

const Accessibility::Support* SupportOf(const QObject* application) {
    return application ? static_cast<const Accessibility::Support*>(
                             application->property(SupportProperty).value<void*>())
                       : nullptr;
}

// Qt names and describes the actions of its accessible objects in English,
// through the translation context of QAccessibleActionInterface; the program
// speaks German, whatever the desktop's language. (Qt's AT-SPI bridge shows
// the action names as they are and asks for the descriptions and keys; the
// same in Qt 6.4.2 and 6.8.2. test_the_tree of
// tests/e2e/test_accessibility.py fails when an English word shows.)
class ActionTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QAccessibleActionInterface") != 0 || !sourceText)
            return {};
        static const struct {
            const char* english;
            const char* german;
        } table[] = {
            {"Press", "Drücken"},
            {"Increase", "Erhöhen"},
            {"Decrease", "Verringern"},
            {"ShowMenu", "Menü zeigen"},
            {"SetFocus", "Fokus setzen"},
            {"Toggle", "Umschalten"},
            {"Scroll Left", "Nach links rollen"},
            {"Scroll Right", "Nach rechts rollen"},
            {"Scroll Up", "Nach oben rollen"},
            {"Scroll Down", "Nach unten rollen"},
            {"Previous Page", "Vorige Seite"},
            {"Next Page", "Nächste Seite"},
            {"Triggers the action", "Löst die Aktion aus"},
            {"Increase the value", "Erhöht den Wert"},
            {"Decrease the value", "Verringert den Wert"},
            {"Shows the menu", "Zeigt das Menü"},
            {"Sets the focus", "Setzt den Fokus"},
            {"Toggles the state", "Schaltet den Zustand um"},
            {"Scrolls to the left", "Rollt nach links"},
            {"Scrolls to the right", "Rollt nach rechts"},
            {"Scrolls up", "Rollt nach oben"},
            {"Scrolls down", "Rollt nach unten"},
            {"Goes back a page", "Geht eine Seite zurück"},
            {"Goes to the next page", "Geht zur nächsten Seite"},
        };
        for (const auto& row : table)
            if (qstrcmp(sourceText, row.english) == 0)
                return QString::fromUtf8(row.german);
        return {};
    }

    bool isEmpty() const override { return false; }
};

QString German(const QString& qtText) {
    return QAccessibleActionInterface::tr(qPrintable(qtText));
}

// The keys that click a control, as a screen reader reads them out: Escape
// for the cancel button, the accelerator letter alone (as it works while the
// focus is not in a field) and with Alt (as it works everywhere).
QStringList KeyBindings(const TControl& control) {
    QStringList keys;
    if (control.AnswersEscape())
        keys << QStringLiteral("Escape");
    if (const QChar letter = control.Accelerator(); !letter.isNull()) {
        const QString key = QString(letter).toUpper();
        keys << key << QKeySequence(Qt::ALT).toString() + key;
    }
    return keys;
}

// A control's accessible object: the role the control states, and for a
// button its press action with the keys that click it. The actions' names
// are German where the desktop's screen reader bridge shows them as they are
// (AT-SPI); on Windows the bridge finds an action by Qt's own name and asks
// for its German one.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names;
        for (const QString& name : QtActionNames())
            names << Shown(name);
        return names;
    }
    QString localizedActionName(const QString& name) const override { return German(QtName(name)); }
    QString localizedActionDescription(const QString& name) const override {
        const QString qt = QtName(name);
        if (qt == pressAction())
            return QStringLiteral("Klickt die Schaltfläche");
        return QAccessibleWidget::localizedActionDescription(qt);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const TControl* control = TControl::FromWidget(widget());
        if (control && QtName(name) == pressAction())
            return KeyBindings(*control);
        return {};
    }
    void doAction(const QString& name) override {
        const QString qt = QtName(name);
        TControl* control = TControl::FromWidget(widget());
        if (qt == pressAction() && control && widget()->isEnabled())
            control->Click();
        else if (qt != pressAction())
            QAccessibleWidget::doAction(qt);
    }
    // Windows' bridge reads a control's key from here. AT-SPI has the keys
    // of each action, and shows this text for an action that has none: the
    // key that clicks a button does not set its focus.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Accelerator) {
#ifdef Q_OS_WIN
            const TControl* control = TControl::FromWidget(widget());
            const QStringList keys = control ? KeyBindings(*control) : QStringList();
            return keys.isEmpty() ? QString() : keys.last();
#else
            return {};
#endif
        }
        return QAccessibleWidget::text(t);
    }

private:
    bool Presses() const {
        return role() == QAccessible::Button;
    }
    QStringList QtActionNames() const {
        QStringList names = QAccessibleWidget::actionNames();
        if (Presses())
            names.prepend(pressAction());
        return names;
    }
    static QString Shown(const QString& qtName) {
#ifdef Q_OS_WIN
        return qtName;
#else
        return German(qtName);
#endif
    }
    // The Qt name of an action named either way.
    QString QtName(const QString& name) const {
        for (const QString& qt : QtActionNames())
            if (name == qt || name == Shown(qt))
                return qt;
        return name;
    }
};

// A one-line field: what ControlAccessible gives, with the field's text as
// its value and its text read through the text interface. It offers no
// editing interface: a character reaches the field only through its key
// rule, never written in by a screen reader.
class FieldAccessible final : public ControlAccessible, public QAccessibleTextInterface {
public:
    FieldAccessible(QLineEdit* field, QAccessible::Role role)
        : ControlAccessible(field, role), field_(field) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return ControlAccessible::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        s.editable = !field_->isReadOnly();
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return field_->text();
        return ControlAccessible::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && field_->hasSelectedText()) {
            *start = int(field_->selectionStart());
            *end = *start + int(field_->selectedText().size());
        }
    }
    int selectionCount() const override { return field_->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int /*index*/) override { field_->deselect(); }
    void setSelection(int /*index*/, int start, int end) override {
        field_->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field_->cursorPosition(); }
    void setCursorPosition(int position) override { field_->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return field_->text().mid(start, end - start);
    }
    int characterCount() const override { return int(field_->text().size()); }
    // The field holds one character: its whole text area stands for it.
    QRect characterRect(int /*offset*/) const override {
        return QRect(field_->mapToGlobal(QPoint(0, 0)), field_->size());
    }
    int offsetAtPoint(const QPoint& /*point*/) const override { return 0; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    QLineEdit* field_;
};

// The application as a whole: named by its title, described in German, and
// with the program's windows as its children, but not the window that stands
// for the application itself.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return int(Windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QObjectList windows = Windows();
        return index >= 0 && index < windows.size()
                   ? QAccessible::queryAccessibleInterface(windows.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(Windows().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        QAccessibleInterface* focus = QAccessibleApplication::focusChild();
        return focus && focus->object() == OwnWindow() ? nullptr : focus;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            const Accessibility::Support* support = SupportOf(object());
            return support ? support->ApplicationDescription() : QString();
        }
        return QAccessibleApplication::text(t);
    }

private:
    // Asked anew each time: Qt keeps this object as long as its own
    // application object, which may outlive the support.
    QWidget* OwnWindow() const {
        const Accessibility::Support* support = SupportOf(object());
        return support ? support->ApplicationWindow() : nullptr;
    }
    // What Qt's application object lists, less the application's own window.
    QObjectList Windows() const {
        const QWidget* own = OwnWindow();
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
                continue;
            QAccessibleInterface* root = window->accessibleRoot();
            if (root && root->object() && (!own || root->object() != own))
                list.append(root->object());
        }
        return list;
    }
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
    if (object && object == qApp)
        return new ApplicationAccessible;
    const TControl* control = TControl::FromWidget(object);
    if (!control || control->AccessibleRole() == QAccessible::NoRole)
        return nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(object);
        field && control->AccessibleRole() == QAccessible::EditableText)
        return new FieldAccessible(field, control->AccessibleRole());
    return new ControlAccessible(static_cast<QWidget*>(object), control->AccessibleRole());
}

} // namespace

namespace Accessibility {

Support::Support() : FTranslator(std::make_unique<ActionTranslator>()) {
    qApp->setProperty(SupportProperty, QVariant::fromValue(static_cast<void*>(this)));
    QAccessible::installFactory(Factory);
    QCoreApplication::installTranslator(FTranslator.get());
}

Support::~Support() {
    QAccessible::removeFactory(Factory);
    if (qApp) {
        QCoreApplication::removeTranslator(FTranslator.get());
        qApp->setProperty(SupportProperty, QVariant());
    }
}

} // namespace Accessibility
