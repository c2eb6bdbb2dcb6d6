// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and focus rules on the real form, driven by real key strokes
// and clicks: tables of sequences with the focus, the field and the clicks
// they must leave behind.
#include "KeyDriver.h"

#include <optional>

// Plays token sequences such as "@Edit1 K Esc" on a freshly shown form and compares what they
// leave behind: the focus, the field's text and enabled state, CurrentChar, the buttons clicked
// and whether the window closed. The typicalUse, keys, characters and focus tables share one set
// of columns and one body, check(), which Qt Test reaches once for each row added by the matching
// _data slot. contextMenuByKeyboard has its own columns and body, because it must look at a popup
// between the key stroke and the final focus. Each row builds its own form and counts on
// CurrentChar being 0 at its start.
class KeyboardTest : public QObject {
    Q_OBJECT

private:
    // The order here is the order in which ROW streams its values, and the names and types are
    // those check() fetches. A new column therefore needs a change in all three places; Qt Test
    // finds a mismatch at run time, not when compiling.
    void addColumns() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("focus"); // "-": the window itself
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("currentChar");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("closed");
    }

    // Runs the current row. A failing QVERIFY or QCOMPARE returns from this function alone, so the
    // slots that call it have nothing after the call that could run on a failed state.
    void check() {
        QFETCH(QString, sequence);
        QFETCH(QString, focus);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(int, currentChar);
        QFETCH(QString, clicks);
        QFETCH(bool, closed);

        FormAt form;
        form.show();
        // Qt reports keyboard focus on a widget while its window is active, so the strokes and the
        // hasFocus() checks below need the activation to have happened first.
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        KeyDriver driver(form);
        driver.run(sequence);

        QCOMPARE(driver.closed(), closed);
        // The clicks are compared as one string in the order they came, so a missing, extra or
        // swapped click fails. A close through BitBtn1 is not listed there: the rows that press it
        // expect an empty list and closed set to true.
        QCOMPARE(driver.clicks.join(u','), clicks);
        QCOMPARE(form->Edit1->Text(), text);
        QCOMPARE(form->Edit1->Enabled(), enabled);
        QCOMPARE(int(CurrentChar), currentChar);
        // A closed window has no focus worth comparing, so those rows leave the column empty. The
        // loop below still runs for them, and as no button has an empty name it then demands that
        // no button holds the focus.
        if (!closed)
            QCOMPARE(driver.focus(), focus);
        // A focused button is the active one; on the window itself none is.
        for (TButton* b :
             {form->Button1, static_cast<TButton*>(form->BitBtn1),
              static_cast<TButton*>(form->BitBtn2), static_cast<TButton*>(form->BitBtn3)})
            QVERIFY(!b->Button()->hasFocus() || b->Name() == focus);
    }

// QStringLiteral takes literals only, so the text arguments cannot be variables. int(cc) lets a
// row write a letter as 'K' and a code such as 8 or 196 as a number in the same int column.
#define ROW(name, seq, focus, text, enabled, cc, clicks, closed)                                   \
    QTest::newRow(name) << QStringLiteral(seq) << QStringLiteral(focus) << QStringLiteral(text)    \
                        << enabled << int(cc) << QStringLiteral(clicks) << closed

private slots:
    void typicalUse_data() {
        addColumns();
        ROW("1 the window opens", "", "Button1", "", true, 0, "", false);
        // An accepted letter does three things at once: it stands in the field, goes into
        // CurrentChar and disables the field. A disabled widget cannot keep the focus, which
        // therefore ends on the window itself.
        ROW("2 click into the field, type K", "@Edit1 K", "-", "K", false, 'K', "", false);
        ROW("3 click the cipher", "@Edit1 K @Button1", "Button1", "K", false, 'K', "Button1",
            false);
        // The reset empties and enables the field but leaves CurrentChar at 'K'. Escape also
        // clicks BitBtn2 without moving the focus there, unlike the mouse click in the next row.
        ROW("4 Escape", "@Edit1 K @Button1 Esc", "Button1", "", true, 'K', "Button1,BitBtn2",
            false);
        ROW("4 Abbrechen", "@Edit1 K @BitBtn2", "BitBtn2", "", true, 'K', "BitBtn2", false);
        // The second @Edit1 is needed because the reset enables the field without giving it the
        // focus; without that click the M would go to the window.
        ROW("4 then a new letter", "@Edit1 K Esc @Edit1 M", "-", "M", false, 'M', "BitBtn2", false);
        ROW("5 C closes", "@Edit1 K @Button1 C", "", "K", false, 'K', "Button1", true);
        ROW("5 Schließen closes", "@Edit1 K @BitBtn1", "", "K", false, 'K', "", true);
    }
    void typicalUse() {
        check();
    }

    void keys_data() {
        addColumns();
        // At start the focus is on Button1: letters do not reach the field.
        ROW("letter at start is ignored", "K x 5", "Button1", "", true, 0, "", false);
        ROW("c at start closes", "c", "", "", true, 0, "", true);
        ROW("C at start closes", "C", "", "", true, 0, "", true);
        // An accelerator clicks its button without taking the focus along: BitBtn3 is clicked
        // while Button1 stays focused.
        ROW("w at start resets", "w", "Button1", "", true, 0, "BitBtn3", false);
        ROW("W at start resets", "W", "Button1", "", true, 0, "BitBtn3", false);
        // The field is the last stop of the cycle, so one step back from Button1 lands in it. The
        // K that follows proves that the field really receives keys.
        ROW("Shift+Tab puts the focus into the field", "S-Tab K", "-", "K", false, 'K', "", false);
        // A locked field: the plain accelerators work, without Alt.
        ROW("locked: c closes", "@Edit1 K c", "", "K", false, 'K', "", true);
        // Even after the reset has enabled the field the focus remains on the window, and
        // CurrentChar still holds the earlier 'K'.
        ROW("locked: w resets, focus stays on the window", "@Edit1 K w", "-", "", true, 'K',
            "BitBtn3", false);
        ROW("locked: other letters are ignored", "@Edit1 K x Q", "-", "K", false, 'K', "", false);
        // Tab and Shift+Tab: the cycle by TabOrder, depth first.
        ROW("Tab 1", "Tab", "BitBtn1", "", true, 0, "", false);
        ROW("Tab 2", "Tab Tab", "BitBtn2", "", true, 0, "", false);
        ROW("Tab 3", "Tab Tab Tab", "BitBtn3", "", true, 0, "", false);
        // The cycle runs Button1, BitBtn1, BitBtn2, BitBtn3, Edit1. The fourth Tab leaves
        // GroupBox1, tab order 0 in the panel, and passes the static texts on its way into
        // GroupBox2.
        ROW("Tab 4", "Tab Tab Tab Tab", "Edit1", "", true, 0, "", false);
        ROW("Tab 5 round", "Tab Tab Tab Tab Tab", "Button1", "", true, 0, "", false);
        ROW("Shift+Tab twice", "S-Tab S-Tab", "BitBtn3", "", true, 0, "", false);
        ROW("Tab in the field goes to Button1", "@Edit1 Tab", "Button1", "", true, 0, "", false);
        // With no control focused, Tab starts at the front of the cycle and Shift+Tab at its end.
        // In the next row that end is BitBtn3, since the locked field drops out.
        ROW("Tab from the window itself", "@Edit1 K Tab", "Button1", "K", false, 'K', "", false);
        ROW("Shift+Tab from the window itself", "@Edit1 K S-Tab", "BitBtn3", "K", false, 'K', "",
            false);
        // Four steps go to BitBtn1, BitBtn2, BitBtn3 and, past the disabled Edit1, back to
        // Button1. With the field enabled the same four would stop in the field, as in "Tab 4".
        ROW("disabled field skipped forwards", "@Edit1 K @Button1 Tab Tab Tab Tab", "Button1", "K",
            false, 'K', "Button1", false);
        ROW("disabled field skipped backwards", "@Edit1 K @Button1 S-Tab", "BitBtn3", "K", false,
            'K', "Button1", false);
        // Arrows among the four buttons, in tab order, wrapping.
        ROW("Right", "Right", "BitBtn1", "", true, 0, "", false);
        ROW("Down", "Down Down", "BitBtn2", "", true, 0, "", false);
        // The arrows go round the four buttons and leave the field out, so four steps close the
        // circle where Tab needs five.
        ROW("Right wraps", "Right Right Right Right", "Button1", "", true, 0, "", false);
        ROW("Left wraps", "Left", "BitBtn3", "", true, 0, "", false);
        ROW("Up", "Up Up", "BitBtn2", "", true, 0, "", false);
        ROW("arrows belong to the field", "@Edit1 Left Right Up Down Home Del", "Edit1", "", true,
            0, "", false);
        ROW("arrows on the window do nothing", "@Edit1 K Right Down", "-", "K", false, 'K', "",
            false);
        // Escape and Shift+Escape.
        ROW("Escape in the field resets", "@Edit1 Esc", "Edit1", "", true, 0, "BitBtn2", false);
        ROW("Escape from Letter", "@Edit1 Q Esc", "-", "", true, 'Q', "BitBtn2", false);
        // Backspace in the empty field counts as an accepted character: it locks the field with no
        // text and leaves CurrentChar at 8. Escape has to undo that state as well.
        ROW("Escape from Empty-locked", "@Edit1 BS Esc", "-", "", true, 8, "BitBtn2", false);
        ROW("Escape on a button", "Tab Esc", "BitBtn1", "", true, 0, "BitBtn2", false);
        ROW("Shift+Escape clicks nothing in the field", "@Edit1 S-Esc", "Edit1", "", true, 0, "",
            false);
        ROW("Shift+Escape clicks nothing on a button", "S-Esc", "Button1", "", true, 0, "", false);
        // Enter.
        ROW("Enter clicks the focused button", "Enter", "Button1", "", true, 0, "Button1", false);
        ROW("Enter on Abbrechen", "Tab Tab Enter", "BitBtn2", "", true, 0, "BitBtn2", false);
        ROW("Enter on Schließen closes", "Tab Enter", "", "", true, 0, "", true);
        // Three Downs go from Button1 to BitBtn3; the keypad's Enter is a key code of its own in
        // Qt and has to act like the main one.
        ROW("keypad Enter on Wiederholen", "Down Down Down KpEnter", "BitBtn3", "", true, 0,
            "BitBtn3", false);
        ROW("Enter in the field is swallowed", "@Edit1 Enter", "Edit1", "", true, 0, "", false);
        ROW("Enter on the window does nothing", "@Edit1 K Enter", "-", "K", false, 'K', "", false);
        // Space.
        ROW("Space clicks the focused button", "Space", "Button1", "", true, 0, "Button1", false);
        // Up from Button1 wraps to BitBtn3, so this row presses Space on a button other than the
        // one focused at the start.
        ROW("Space on Wiederholen", "Up Space", "BitBtn3", "", true, 0, "BitBtn3", false);
        ROW("Space on Schließen closes", "Right Space", "", "", true, 0, "", true);
        ROW("Space in the field is rejected", "@Edit1 Space", "Edit1", "", true, 0, "", false);
        // Alt with the accelerators, wherever the focus is.
        ROW("Alt+C in the field closes", "@Edit1 A-c", "", "", true, 0, "", true);
        ROW("Alt+Shift+C in the field closes", "@Edit1 A-C", "", "", true, 0, "", true);
        // The field keeps the focus and stays usable: the w of an Alt stroke acts as an
        // accelerator and is not offered to the field as a character.
        ROW("Alt+W in the field resets", "@Edit1 A-w", "Edit1", "", true, 0, "BitBtn3", false);
        ROW("Alt+W on a button", "Tab A-w", "BitBtn1", "", true, 0, "BitBtn3", false);
        ROW("Alt+x is no accelerator", "@Edit1 A-x", "Edit1", "", true, 0, "", false);
        // The small w is rejected and leaves the field open, which is why the W after it can still
        // be accepted. Neither resets anything, as no Alt is held.
        ROW("plain w in the field is a letter", "@Edit1 w W", "-", "W", false, 'W', "", false);
        ROW("plain c in the field is a letter", "@Edit1 C", "-", "C", false, 'C', "", false);
    }
    void keys() {
        check();
    }

    void characters_data() {
        addColumns();
        ROW("A accepted", "@Edit1 A", "-", "A", false, 'A', "", false);
        ROW("Z accepted", "@Edit1 Z", "-", "Z", false, 'Z', "", false);
        ROW("a rejected", "@Edit1 a", "Edit1", "", true, 0, "", false);
        // The rejected neighbours pin both ends of the accepted range: "[" is 91, one past 'Z' at
        // 90, and "@" in the next row is 64, one before 'A' at 65.
        ROW("[ rejected", "@Edit1 [", "Edit1", "", true, 0, "", false);
        ROW("@ rejected", "@Edit1 @", "Edit1", "", true, 0, "", false);
        ROW("Ä rejected", "@Edit1 Ä", "Edit1", "", true, 0, "", false);
        ROW("Ö rejected", "@Edit1 Ö", "Edit1", "", true, 0, "", false);
        ROW("ü rejected", "@Edit1 ü", "Edit1", "", true, 0, "", false);
        ROW("outside the code page rejected", "@Edit1 Ω", "Edit1", "", true, 0, "", false);
        ROW("digit rejected", "@Edit1 7", "Edit1", "", true, 0, "", false);
        ROW("Backspace accepted in the empty field", "@Edit1 BS", "-", "", false, 8, "", false);
        // H is the eighth letter, so Ctrl+H yields control code 8, the code of Backspace, and
        // locks the field just as that key does.
        ROW("Ctrl+H is Backspace", "@Edit1 C-h", "-", "", false, 8, "", false);
        // V is the 22nd letter, hence 22. The Backspace and Escape before it leave CurrentChar at
        // 8 with an open field, so a rejected Ctrl+V shows in an unchanged 8, an empty text and an
        // enabled field.
        ROW("Ctrl+V arrives as 22 and is rejected", "paste:Q @Edit1 BS Esc @Edit1 C-v", "Edit1", "",
            true, 8, "BitBtn2", false);
        // A paste changes the text alone: the small q stands although typing it would be refused,
        // CurrentChar stays 0 and the field is not locked.
        ROW("Shift+Insert pastes without the rule", "@Edit1 paste:q", "Edit1", "q", true, 0, "",
            false);
        ROW("a paste keeps the limit of one", "@Edit1 paste:ABC", "Edit1", "A", true, 0, "", false);
        // This emoji takes two UTF-16 units, so a limit counted in units would cut it in half. The
        // limit counts it as one character and drops the K.
        ROW("a character beyond the basic plane is one character", "@Edit1 paste:😀K", "Edit1", "😀",
            true, 0, "", false);
        // The character has no code in the code page, so CurrentChar becomes '?', while the field
        // keeps its original text.
        ROW("and the cipher leaves it whole", "@Edit1 paste:😀 @Button1", "Button1", "😀", true, '?',
            "Button1", false);
        ROW("the field's menu pastes without the rule", "@Edit1 menu:xyz", "Edit1", "x", true, 0,
            "", false);
        ROW("the cipher copies a pasted character", "@Edit1 paste:q @Button1", "Button1", "q", true,
            'q', "Button1", false);
        ROW("the cipher copies a pasted digit", "@Edit1 paste:7 @Button1", "Button1", "7", true,
            '7', "Button1", false);
        // Ä has code 196 and is reached by pasting, since typing it is rejected. A signed 8-bit
        // value would turn up here as -60.
        ROW("the cipher copies a pasted umlaut as its code", "@Edit1 paste:Ä @Button1", "Button1",
            "Ä", true, 196, "Button1", false);
        // One key event can carry several characters, and the rule is applied to each in turn: K
        // locks the field, so Q meets a locked one. In the next row k is refused without locking,
        // so Q still gets its chance.
        ROW("a key with two characters locks on the first, the second is refused", "@Edit1 text:KQ",
            "-", "K", false, 'K', "", false);
        ROW("a key with two characters, the first rejected, gives the second", "@Edit1 text:kQ",
            "-", "Q", false, 'Q', "", false);
        // The limit of one character wherever the caret stands; over a selection
        // a character or a paste replaces it.
        ROW("paste k, Home, A: locked on A, the field keeps the k", "@Edit1 paste:k Home A", "-",
            "k", false, 'A', "", false);
        // The rule and the limit work separately: A passes the rule, sets CurrentChar and locks
        // the field, yet the full field has no room to insert it.
        ROW("paste k, End, A: locked on A, the field keeps the k", "@Edit1 paste:k End A", "-", "k",
            false, 'A', "", false);
        // A paste does not pass the rule that locks the field, so when it does not fit, the text,
        // CurrentChar and the enabled state all stay as they were.
        ROW("paste k, Home, paste Q: nothing fits", "@Edit1 paste:k Home paste:Q", "Edit1", "k",
            true, 0, "", false);
        ROW("paste k, select it, A: the A replaces it", "@Edit1 paste:k S-Home A", "-", "A", false,
            'A', "", false);
        // The selected k makes room for one character, so Q goes in and R and S are cut off; being
        // a paste, it leaves the field enabled.
        ROW("paste k, select it, paste QRS: the Q replaces it", "@Edit1 paste:k S-Home paste:QRS",
            "Edit1", "Q", true, 0, "", false);
        ROW("paste k, select it, Backspace: Empty-locked", "@Edit1 paste:k S-Home BS", "-", "",
            false, 8, "", false);
        ROW("paste k, Backspace at its end: Empty-locked", "@Edit1 paste:k BS", "-", "", false, 8,
            "", false);
        // With the caret in front of the k there is nothing to delete, yet the Backspace is still
        // accepted: it sets 8 and locks.
        ROW("paste k, Home, Backspace: locked, the k stays", "@Edit1 paste:k Home BS", "-", "k",
            false, 8, "", false);
        ROW("Ctrl+Backspace is 127 and rejected", "@Edit1 C-BS", "Edit1", "", true, 0, "", false);
        ROW("Ctrl+Backspace deletes no word", "@Edit1 paste:k C-BS", "Edit1", "k", true, 0, "",
            false);
        // What an input method makes is a character like any other.
        ROW("composed A accepted", "@Edit1 im:A", "-", "A", false, 'A', "", false);
        ROW("composed Â rejected", "@Edit1 im:Â", "Edit1", "", true, 0, "", false);
        ROW("composed ^ rejected", "@Edit1 im:^", "Edit1", "", true, 0, "", false);
        ROW("composed outside the code page rejected", "@Edit1 im:Ẑ", "Edit1", "", true, 0, "",
            false);
        ROW("composed Âk: both rejected", "@Edit1 im:Âk", "Edit1", "", true, 0, "", false);
        // Composed text on a button takes the accelerator route: the w clicks BitBtn3 and leaves
        // the focus on Button1.
        ROW("composed on a button: an accelerator", "im:w", "Button1", "", true, 0, "BitBtn3",
            false);
        ROW("a letter after a paste is cut by the limit", "@Edit1 paste:q K", "-", "q", false, 'K',
            "", false);
    }
    void characters() {
        check();
    }

    void focus_data() {
        addColumns();
        ROW("activation with no active control", "~", "Button1", "", true, 0, "", false);
        ROW("activation gives back the control that had it", "Tab Tab Tab ~", "BitBtn3", "", true,
            0, "", false);
        ROW("activation gives back the field", "@Edit1 ~", "Edit1", "", true, 0, "", false);
        // The lock has left no control active, so activation falls back to the first stop of the
        // cycle instead of the disabled field.
        ROW("after the field locked, activation picks Button1", "@Edit1 K ~", "Button1", "K", false,
            'K', "", false);
        ROW("a click on a button moves the focus there", "@BitBtn3", "BitBtn3", "", true, 0,
            "BitBtn3", false);
        // The final Enter is the probe: had the right click moved the focus to BitBtn3, Enter
        // would click it and the clicks column would no longer be empty.
        ROW("a right click on a button neither clicks nor moves the focus",
            "@Edit1 K @r:BitBtn3 Enter", "-", "K", false, 'K', "", false);
        // BitBtn1 makes the probe sharper: with the focus there, the Enter would close the window.
        ROW("a middle click on a button neither clicks nor moves the focus",
            "@Edit1 K @m:BitBtn1 Enter", "-", "K", false, 'K', "", false);
        ROW("a click on a text or a box moves nothing", "Tab @StaticText1 @GroupBox2 @Panel1",
            "BitBtn1", "", true, 0, "", false);
        ROW("a click on the locked field moves nothing", "@Edit1 K @Edit1", "-", "K", false, 'K',
            "", false);
        ROW("enabling the field does not move the focus", "@Edit1 K @BitBtn3", "BitBtn3", "", true,
            'K', "BitBtn3", false);
    }
    void focus() {
        check();
    }

    // Shift+F10, the keyboard's way to a context menu beside the Menu key:
    // the field's own menu; none on a button or on the window itself. A menu
    // opens inside the key stroke (its own event loop), so a poll that runs
    // only in that loop sees it and closes it; no menu, no poll.
    void contextMenuByKeyboard_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("menu"); // its entries; none: no menu
        // The entries are compared with their & marks and in menu order; an empty string stands
        // for a separator, whose action has no text.
        const QStringList field{QStringLiteral("&Rückgängig"),
                                QString(),
                                QStringLiteral("&Ausschneiden"),
                                QStringLiteral("&Kopieren"),
                                QStringLiteral("&Einfügen"),
                                QStringLiteral("&Löschen"),
                                QString(),
                                QStringLiteral("Alles &markieren")};
        QTest::newRow("Shift+F10 in the field")
            << "@Edit1" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << field;
        // The counter-check to the row above: the same key in the same place without Shift must
        // open nothing.
        QTest::newRow("F10 in the field")
            << "@Edit1" << int(Qt::Key_F10) << Qt::KeyboardModifiers() << QStringList();
        QTest::newRow("Shift+F10 on a button")
            << "" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringList();
        QTest::newRow("Shift+F10 on another button")
            << "Tab" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringList();
        QTest::newRow("Shift+F10 on the window itself")
            << "@Edit1 K" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringList();
    }
    void contextMenuByKeyboard() {
        QFETCH(QString, sequence);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, menu);

        FormAt form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        KeyDriver driver(form);
        driver.run(sequence);
        // Taken before the stroke, so that the last comparison can tell whether opening and
        // closing the menu has moved the focus.
        const QString focusBefore = driver.focus();
        driver.key(Qt::Key(key), modifiers);
        // The menu is opened, not run in a loop of its own: it stands open
        // once the key has been handled.
        std::optional<QStringList> shown;
        // With no popup open, or one that is no QMenu, the cast gives null and shown stays without
        // a value.
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QStringList entries;
            for (const QAction* a : popup->actions())
                entries.append(a->text());
            shown = entries;
            // Closed before the comparisons, because a failing one returns at once and would leave
            // the popup open for the rows that follow.
            popup->close();
        }
        QCOMPARE(shown.value_or(QStringList()), menu);
        // value_or() makes "no menu" and "a menu without entries" look alike in the comparison
        // above; this line tells them apart.
        QCOMPARE(shown.has_value(), !menu.isEmpty());
        // Retries while events are processed, so a popup that needs the event loop to go away gets
        // the time. The window is then activated again, as the focus can be read reliably in an
        // active window only.
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        form->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        QCOMPARE(driver.focus(), focusBefore);
    }
};

// Supplies a main() that creates the QApplication and runs the private slots. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
