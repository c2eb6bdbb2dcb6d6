// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: every control by its German
// name and its role, the field's content and whether it takes input, the
// keys that click each button, and actions named and described in German.
#include "KeyDriver.h"

#include <QAccessible>

namespace {

// Turns a role into the German word that Print puts before a control's name. A role without a word
// here comes out as its number, so a control that takes on an unexpected role still shows up in
// the printed tree instead of vanishing behind an empty string.
QString RoleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return QStringLiteral("Fenster");
    case QAccessible::Client:
        return QStringLiteral("Fläche");
    case QAccessible::Pane:
        return QStringLiteral("Bereich");
    case QAccessible::Grouping:
        return QStringLiteral("Gruppe");
    case QAccessible::Button:
        return QStringLiteral("Schaltfläche");
    case QAccessible::StaticText:
        return QStringLiteral("Text");
    case QAccessible::EditableText:
        return QStringLiteral("Eingabefeld");
    default:
        return QString::number(int(role));
    }
}

// Appends one line for the node and then recurses, so a parent stands directly above its children,
// each level two spaces further in. The value is added only when it is not empty, and the lock
// only when the state says disabled: a locked field at depth 2 gives four spaces, then Eingabefeld
// "Zeichen eintragen" = K (gesperrt). The node is dereferenced without a check, so callers must
// pass one that exists.
void Print(QAccessibleInterface* node, int depth, QStringList& lines) {
    lines << QString(depth * 2, u' ') +
                 QStringLiteral("%1 \"%2\"%3%4")
                     .arg(RoleName(node->role()))
                     .arg(node->text(QAccessible::Name))
                     .arg(node->text(QAccessible::Value).isEmpty()
                              ? QString()
                              : QStringLiteral(" = ") + node->text(QAccessible::Value))
                     .arg(node->state().disabled ? QStringLiteral(" (gesperrt)") : QString());
    for (int i = 0; i < node->childCount(); ++i)
        Print(node->child(i), depth + 1, lines);
}

// The form and every control in it, depth first.
QList<TControl*> AllControls(TControl& root) {
    // The root goes in first and each child brings its whole subtree, so the list includes the
    // form itself and parents come before their children.
    QList<TControl*> all{&root};
    for (TControl* child : root.Controls())
        all << AllControls(*child);
    return all;
}

// Looks a control up by its exact name, case included, and returns what Qt exposes for its widget.
// The result is null when no control has the name. Qt's accessibility cache owns the interface, so
// callers do not delete it, and it must not be used after the form is gone.
QAccessibleInterface* Interface(FormAt& form, const QString& name) {
    for (TControl* control : AllControls(*form))
        if (control->Name() == name)
            return QAccessible::queryAccessibleInterface(control->Widget());
    return nullptr;
}

} // namespace

// Every test builds its own FormAt, so none depends on what another typed or clicked. A slot
// ending in _data fills the rows for the test of the same name without that ending.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasAGermanNameAndItsRole() {
        FormAt form;
        form.show();
        struct Row {
            TControl* control;
            QAccessible::Role role;
            const char* name;
        };
        // The expected names are UTF-8 literals, hence fromUtf8 in the comparisons. Two names
        // occur twice on purpose: Edit1 answers to the words of StaticText3, and Panel1 to those
        // of StaticText2, while their roles keep them apart.
        const Row rows[] = {
            {&*form, QAccessible::Window, "Funktionen in ihrer Anwendung"},
            {form->Panel1, QAccessible::Pane, "Prozeduranwendungen"},
            {form->GroupBox1, QAccessible::Grouping, "Steuerung"},
            {form->Button1, QAccessible::Button, "Cäsar-Chiffre"},
            {form->BitBtn1, QAccessible::Button, "Schließen"},
            {form->BitBtn2, QAccessible::Button, "Abbrechen"},
            {form->BitBtn3, QAccessible::Button, "Wiederholen"},
            {form->StaticText1, QAccessible::StaticText,
             "Übergabe eines Zeichens an eine Prozedur"},
            {form->StaticText2, QAccessible::StaticText, "Prozeduranwendungen"},
            {form->GroupBox2, QAccessible::Grouping, "Ein- und Ausgabeseite"},
            {form->Edit1, QAccessible::EditableText, "Zeichen eintragen"},
            {form->StaticText3, QAccessible::StaticText, "Zeichen eintragen"},
            {form->StaticText8, QAccessible::StaticText, "ein Übergabeparameter als Wert"},
        };
        for (const Row& row : rows) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row.control->Widget());
            // Without this check a control that Qt exposes nothing for would crash the next line;
            // here the test stops and says which control it was.
            QVERIFY2(a, qPrintable(row.control->Name()));
            QCOMPARE(a->role(), row.role);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(row.name));
        }
        // The whole tree, printed for a person to read, names every control.
        QStringList tree;
        Print(QAccessible::queryAccessibleInterface(form->Widget()), 0, tree);
        qInfo().noquote() << QStringLiteral("\n") + tree.join(u'\n');
        // The name is searched together with its quotation marks, so a longer name that merely
        // contains it does not count. Print leaves values unquoted, so a field's content cannot
        // stand in for a name either.
        for (const Row& row : rows)
            QVERIFY2(tree.join(u'\n').contains(u'"' + QString::fromUtf8(row.name) + u'"'),
                     row.name);
    }

    void eachButtonTellsTheKeysThatClickIt_data() {
        // The keys column is the complete list expected for the press action, compared in order:
        // "C" has to come before "Alt+C". An empty list means the button must report no key at
        // all.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("Cäsar-Chiffre has no key") << "Button1" << QStringList() << QString();
        QTest::newRow("Schließen: C, also with Alt")
            << "BitBtn1" << QStringList{QStringLiteral("C"), QStringLiteral("Alt+C")}
            << QStringLiteral("Alt+C");
        QTest::newRow("Abbrechen: Escape")
            << "BitBtn2" << QStringList{QStringLiteral("Escape")} << "Escape";
        QTest::newRow("Wiederholen: W, also with Alt")
            << "BitBtn3" << QStringList{QStringLiteral("W"), QStringLiteral("Alt+W")}
            << QStringLiteral("Alt+W");
    }
    void eachButtonTellsTheKeysThatClickIt() {
        QFETCH(QString, button);
        QFETCH(QStringList, keys);
        FormAt form;
        form.show();
        QAccessibleInterface* a = Interface(form, button);
        QVERIFY(a && a->actionInterface());
        const QStringList actions = a->actionInterface()->actionNames();
        // The next step takes the first entry, which an empty list does not have.
        QVERIFY2(!actions.isEmpty(), qPrintable(button));
        // The first action is the press, as screen readers take it.
        QCOMPARE(a->actionInterface()->keyBindingsForAction(actions.first()), keys);
        // Every other action has no key of its own.
        for (const QString& other : actions.mid(1))
            QCOMPARE(a->actionInterface()->keyBindingsForAction(other), QStringList());
    }

    void everyActionIsNamedAndDescribedInGerman() {
        FormAt form;
        form.show();
        // What Qt itself calls its actions and says of them.
        const QStringList english = {
            QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::setFocusAction(),
            QAccessibleActionInterface::showMenuAction(),
            QStringLiteral("Triggers the action"),
            QStringLiteral("Sets the focus"),
        };
        QStringList seen;
        // The walk covers the form, panels and labels too. Those that offer no actions are skipped
        // below rather than failed, and the total at the end catches a button or field that lost
        // its actions.
        for (TControl* control : AllControls(*form)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control->Widget());
            QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
            if (!actions)
                continue;
            for (const QString& name : actions->actionNames()) {
                // One arg call with four texts fills all the places in a single pass, so a percent
                // sign inside a name or description is not taken for a placeholder.
                const QString line =
                    QStringLiteral("%1: %2 (%3) \"%4\"")
                        .arg(control->Name(), name, actions->localizedActionName(name),
                             actions->localizedActionDescription(name));
                seen << line;
                // Name, localized name and description are checked alike. A text fails when it is
                // empty or equals one of Qt's own texts as a whole; a German sentence that only
                // contains such a word passes.
                for (const QString& text : {name, actions->localizedActionName(name),
                                            actions->localizedActionDescription(name)})
                    QVERIFY2(!text.isEmpty() && !english.contains(text), qPrintable(line));
            }
        }
        qInfo().noquote() << QStringLiteral("\n") + seen.join(u'\n');
        // The four buttons can be pressed and focused, the field focused.
        QCOMPARE(seen.size(), 4 * 2 + 1);
    }

    // A screen reader presses a button by the name it shows, or (Windows'
    // bridge) by Qt's own name of the action; either clicks it once.
    void thePressActionClicksTheButton_data() {
        QTest::addColumn<bool>("byQtName");
        QTest::newRow("by the German name") << false;
        QTest::newRow("by Qt's name") << true;
    }
    void thePressActionClicksTheButton() {
        QFETCH(bool, byQtName);
        FormAt form;
        form.show();
        KeyDriver driver(form);
        // The field is filled first, which also locks it. Only from this state do the empty text
        // and the open field at the end prove that the click reached its handler.
        driver.run(QStringLiteral("@Edit1 K"));
        QCOMPARE(form->Edit1->Text(), QStringLiteral("K"));
        QAccessibleActionInterface* retry =
            Interface(form, QStringLiteral("BitBtn3"))->actionInterface();
        retry->doAction(byQtName ? QAccessibleActionInterface::pressAction()
                                 : retry->actionNames().first());
        // The whole list is compared, so a press that clicked twice would leave two entries and
        // fail.
        QCOMPARE(driver.clicks, QStringList{QStringLiteral("BitBtn3")});
        QCOMPARE(form->Edit1->Text(), QString());
        QVERIFY(form->Edit1->Enabled());
    }

    void theFieldsTextIsReadThroughTheTextInterface() {
        FormAt form;
        form.show();
        KeyDriver driver(form);
        // The interfaces are fetched once and kept while the driver types. The later counts
        // therefore also show that they read the live field and not a copy from the start.
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form->Edit1->Widget());
        QAccessibleTextInterface* text = field->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 0);
        // The field announces itself as editable although it hands out no interface for editing,
        // as the last check demands: input has to come as keys.
        QVERIFY(field->state().editable);
        driver.run(QStringLiteral("@Edit1 K"));
        QCOMPARE(text->characterCount(), 1);
        // The end offset is exclusive, so 0 to 1 is the single character. The field is locked by
        // now, and its text must stay readable all the same.
        QCOMPARE(text->text(0, 1), QStringLiteral("K"));
        // No screen reader writes into the field past its key rule.
        QVERIFY(!field->editableTextInterface());
    }

    // Follows the field through one full round: empty and open, then K and locked, then empty and
    // open again after Escape. The steps build on each other, so their order matters.
    void theFieldsContentAndLockAreExposed() {
        FormAt form;
        form.show();
        KeyDriver driver(form);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form->Edit1->Widget());
        QCOMPARE(field->text(QAccessible::Value), QString());
        QVERIFY(!field->state().disabled);
        QVERIFY(field->state().focusable);
        driver.run(QStringLiteral("@Edit1 K"));
        QCOMPARE(field->text(QAccessible::Value), QStringLiteral("K"));
        QVERIFY(field->state().disabled);
        // The content is its value, never its name.
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Zeichen eintragen"));
        // Escape is the key of Abbrechen, so it works although the field itself is disabled at
        // this point.
        driver.run(QStringLiteral("Esc"));
        QCOMPARE(field->text(QAccessible::Value), QString());
        QVERIFY(!field->state().disabled);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
