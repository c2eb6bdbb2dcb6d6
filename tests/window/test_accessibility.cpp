// What a screen reader learns of the window: every control by its German
// name and its role, the field's content and whether it takes input.
#include "KeyDriver.h"

#include <QAccessible>

namespace {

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

} // namespace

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
            QVERIFY2(a, qPrintable(row.control->Name()));
            QCOMPARE(a->role(), row.role);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(row.name));
        }
        // The whole tree, printed for a person to read, names every control.
        QStringList tree;
        Print(QAccessible::queryAccessibleInterface(form->Widget()), 0, tree);
        qInfo().noquote() << QStringLiteral("\n") + tree.join(u'\n');
        for (const Row& row : rows)
            QVERIFY2(tree.join(u'\n').contains(u'"' + QString::fromUtf8(row.name) + u'"'),
                     row.name);
    }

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
        driver.run(QStringLiteral("Esc"));
        QCOMPARE(field->text(QAccessible::Value), QString());
        QVERIFY(!field->state().disabled);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
