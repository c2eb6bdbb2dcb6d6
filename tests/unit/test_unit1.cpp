// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's behaviour against a field double: the key rule, the cipher
// that must leave the field alone, and the two resets.
#include "window/Unit1.h"

#include <QTest>

#include <type_traits>

// The language passes it a copy: nothing CaesarShift does can reach the caller.
static_assert(std::is_same_v<decltype(CaesarShift), void(Character)>,
              "CaesarShift takes one Character by value and returns nothing");

namespace {

// Read before any test runs: CurrentChar is constant-initialised.
const Character CurrentCharAtStart = CurrentChar;

// Turns field text into a type QCOMPARE can print when a comparison fails.
QByteArray Bytes(const AnsiString& s) {
    return QByteArray::fromStdString(s);
}

// Records every field operation and plays the part of the edit control: a
// key reaches the key rule only while the field is enabled, and a key the
// rule lets through is then inserted (or, for Backspace, deletes).
class RecordingField final : public InputField {
public:
    AnsiString text;
    bool enabled = true;
    // Mutable because ReadText is const in the interface and yet has to leave its entry here.
    mutable QStringList calls;
    int screenChanges = 0; // how often what the user sees actually changed

    AnsiString ReadText() const override {
        calls << QStringLiteral("ReadText");
        return text;
    }
    // The call is logged before the comparison, so writing back the same text appears in calls but
    // does not count in screenChanges. The cipher tests need that difference.
    void SetText(const AnsiString& t) override {
        calls << QStringLiteral("SetText(%1)").arg(QLatin1String(t.data(), qsizetype(t.size())));
        if (t == text)
            return;
        text = t;
        ++screenChanges;
    }
    // Logged and counted as in SetText: enabling a field that is already enabled leaves an entry
    // in calls but no screen change.
    void SetEnabled(bool e) override {
        calls << (e ? QStringLiteral("SetEnabled(true)") : QStringLiteral("SetEnabled(false)"));
        if (e == enabled)
            return;
        enabled = e;
        ++screenChanges;
    }

    // The rule gets the key by reference and sets it to 0 to swallow it. It also disables the
    // field, yet enabled is tested only on entry, so the key that locks the field is still
    // inserted: 'K' in a fresh field ends as the text "K" with enabled false.
    void type(Character key) {
        if (!enabled)
            return;
        Unit1::Edit1KeyPress(*this, key);
        if (key == 0)
            return;
        if (key == 8) {
            // Backspace in an empty field deletes nothing, but the rule has locked the field by
            // now, which gives the Empty-locked state.
            if (!text.empty())
                text.pop_back();
        } else if (text.empty()) {
            text.push_back(static_cast<char>(key));
        }
    }

    // Drops the record of the preparation but keeps text and enabled, so that a test sees only the
    // calls of the step it examines.
    void forget() {
        calls.clear();
        screenChanges = 0;
    }
};

// LetterUnlocked is no state of the lesson: a letter in the field must have
// locked it, and a field found so fails every comparison.
enum class State { Ready, Letter, EmptyLocked, LetterUnlocked };

// QTest finds this overload by the argument's type and uses it to print a State when a QCOMPARE
// fails. It frees the result with delete[], so each text has to be a qstrdup copy and not a
// literal.
char* toString(State s) {
    switch (s) {
    case State::Ready:
        return qstrdup("Ready");
    case State::Letter:
        return qstrdup("Letter");
    case State::EmptyLocked:
        return qstrdup("Empty-locked");
    case State::LetterUnlocked:
        return qstrdup("a letter in a field that is not locked");
    }
    return qstrdup("?");
}

// The state is derived from text and enabled alone; CurrentChar plays no part, which is why the
// tests compare it separately.
State stateOf(const RecordingField& f) {
    if (f.text.empty())
        return f.enabled ? State::Ready : State::EmptyLocked;
    return f.enabled ? State::LetterUnlocked : State::Letter;
}

// A field in the given state, reached the way a user reaches it.
RecordingField fieldIn(State s) {
    // The key press also sets CurrentChar, to 'Q' or 8, and the tables count on that. Ready needs
    // no key, so there CurrentChar stays as init() left it.
    RecordingField f;
    if (s == State::Letter)
        f.type('Q');
    else if (s == State::EmptyLocked)
        f.type(8);
    // The key press has logged SetEnabled(false) and counted a screen change, neither of which
    // belongs to the step under test.
    f.forget();
    return f;
}

enum class Step { Letter, Backspace, RejectedKey, Cipher, Cancel, Retry };

void allCodes() {
    QTest::addColumn<int>("code");
    for (int code = 0; code < 256; ++code)
        QTest::addRow("code %d", code) << code;
}

} // namespace

class LessonTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test function and every data row. CurrentChar is a global, so
    // without the reset a row expecting 0 would see the key of the row before.
    void init() { CurrentChar = 0; }

    // Compares the saved copy, because init() has already set CurrentChar itself to 0 and would
    // hide a different starting value.
    void currentCharStartsAsCodeZero() { QCOMPARE(int(CurrentCharAtStart), 0); }

    void keyRuleAcceptsExactlyBackspaceAndCapitals_data() { allCodes(); }

    void keyRuleAcceptsExactlyBackspaceAndCapitals() {
        QFETCH(int, code);
        const bool shouldAccept = code == 8 || (code >= 65 && code <= 90);
        RecordingField f;
        // 200 is neither an accepted code nor the 0 a rejected key becomes, so a rejected key that
        // changed CurrentChar to 0 would be noticed.
        CurrentChar = 200;
        Character key = static_cast<Character>(code);
        // Calls the rule directly and not through type(), so that the key can be inspected
        // afterwards and the double inserts nothing itself.
        Unit1::Edit1KeyPress(f, key);
        if (shouldAccept) {
            QVERIFY2(key == code, "an accepted key goes on to the field unchanged");
            QCOMPARE(int(CurrentChar), code);
            // Locking is the only call allowed: the rule neither reads nor writes the text, since
            // inserting the key is left to the field.
            QCOMPARE(f.calls, QStringList{QStringLiteral("SetEnabled(false)")});
            QVERIFY(!f.enabled);
        } else {
            QVERIFY2(key == 0, "a rejected key is swallowed");
            QCOMPARE(int(CurrentChar), 200);
            QVERIFY2(f.calls.isEmpty(), "a rejected key must not touch the field");
            QVERIFY(f.enabled);
            QCOMPARE(Bytes(f.text), QByteArray());
        }
    }

    // The same rule seen from the field: these rows go through type(), so they check the resulting
    // state and not the bare calls. A rejected key leaves Ready and the 0 from init().
    void namedKeysAtTheEdgesOfTheRule_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("currentChar");
        QTest::newRow("A") << 65 << State::Letter << 65;
        QTest::newRow("Z") << 90 << State::Letter << 90;
        QTest::newRow("@ before A") << 64 << State::Ready << 0;
        QTest::newRow("[ after Z") << 91 << State::Ready << 0;
        QTest::newRow("a") << 97 << State::Ready << 0;
        QTest::newRow("z") << 122 << State::Ready << 0;
        // In Latin-1 the umlauts lie far above Z (90), so these capitals fall outside the accepted
        // range.
        QTest::newRow("Ä") << 196 << State::Ready << 0;
        QTest::newRow("Ö") << 214 << State::Ready << 0;
        QTest::newRow("Ü") << 220 << State::Ready << 0;
        QTest::newRow("Enter") << 13 << State::Ready << 0;
        // A control character is the letter's code less 64, here 86 - 64 = 22, so the rule sees an
        // ordinary rejected code.
        QTest::newRow("Ctrl+V") << 22 << State::Ready << 0;
        QTest::newRow("Escape") << 27 << State::Ready << 0;
        QTest::newRow("space") << 32 << State::Ready << 0;
        QTest::newRow("digit 5") << 53 << State::Ready << 0;
        QTest::newRow("Backspace") << 8 << State::EmptyLocked << 8;
    }

    void namedKeysAtTheEdgesOfTheRule() {
        QFETCH(int, code);
        QFETCH(State, state);
        QFETCH(int, currentChar);
        RecordingField f;
        f.type(static_cast<Character>(code));
        QCOMPARE(stateOf(f), state);
        QCOMPARE(int(CurrentChar), currentChar);
    }

    void stateTableUnderEveryStep_data() {
        QTest::addColumn<State>("from");
        QTest::addColumn<Step>("step");
        QTest::addColumn<State>("to");
        QTest::addColumn<int>("currentChar"); // afterwards; the field was reached with 'Q' or 8
        QTest::addColumn<QByteArray>("text");
        // Before each row CurrentChar is what reaching the state left in it:
        // 0 in Ready, 'Q' in Letter, 8 in Empty-locked.
        const auto row = [](const char* what, State from, Step step, State to, int currentChar,
                            const char* text) {
            QTest::newRow(what) << from << step << to << currentChar << QByteArray(text);
        };
        row("Ready, a letter", State::Ready, Step::Letter, State::Letter, 'K', "K");
        row("Ready, Backspace", State::Ready, Step::Backspace, State::EmptyLocked, 8, "");
        row("Ready, a rejected key", State::Ready, Step::RejectedKey, State::Ready, 0, "");
        row("Ready, the cipher", State::Ready, Step::Cipher, State::Ready, 0, "");
        row("Ready, Abbrechen", State::Ready, Step::Cancel, State::Ready, 0, "");
        row("Ready, Wiederholen", State::Ready, Step::Retry, State::Ready, 0, "");
        // The field is locked, so type() returns before the rule runs: 'K' reaches neither the
        // text nor CurrentChar, and both keep 'Q'.
        row("Letter, a letter", State::Letter, Step::Letter, State::Letter, 'Q', "Q");
        row("Letter, Backspace", State::Letter, Step::Backspace, State::Letter, 'Q', "Q");
        row("Letter, a rejected key", State::Letter, Step::RejectedKey, State::Letter, 'Q', "Q");
        row("Letter, the cipher", State::Letter, Step::Cipher, State::Letter, 'Q', "Q");
        // A reset empties and unlocks the field but leaves CurrentChar alone, so 'Q' outlives the
        // text it came from.
        row("Letter, Abbrechen", State::Letter, Step::Cancel, State::Ready, 'Q', "");
        row("Letter, Wiederholen", State::Letter, Step::Retry, State::Ready, 'Q', "");
        row("Empty-locked, a letter", State::EmptyLocked, Step::Letter, State::EmptyLocked, 8, "");
        row("Empty-locked, Backspace", State::EmptyLocked, Step::Backspace, State::EmptyLocked, 8,
            "");
        row("Empty-locked, a rejected key", State::EmptyLocked, Step::RejectedKey,
            State::EmptyLocked, 8, "");
        row("Empty-locked, the cipher", State::EmptyLocked, Step::Cipher, State::EmptyLocked, 8,
            "");
        row("Empty-locked, Abbrechen", State::EmptyLocked, Step::Cancel, State::Ready, 8, "");
        row("Empty-locked, Wiederholen", State::EmptyLocked, Step::Retry, State::Ready, 8, "");
    }

    void stateTableUnderEveryStep() {
        QFETCH(State, from);
        QFETCH(Step, step);
        QFETCH(State, to);
        QFETCH(int, currentChar);
        QFETCH(QByteArray, text);
        RecordingField f = fieldIn(from);
        switch (step) {
        case Step::Letter:
            f.type('K');
            break;
        case Step::Backspace:
            f.type(8);
            break;
        case Step::RejectedKey:
            // A small k is code 107, beyond the 90 where the accepted range ends.
            f.type('k');
            break;
        case Step::Cipher:
            Unit1::Button1Click(f);
            break;
        case Step::Cancel:
            Unit1::BitBtn2Click(f);
            break;
        case Step::Retry:
            Unit1::BitBtn3Click(f);
            break;
        }
        QCOMPARE(stateOf(f), to);
        QCOMPARE(int(CurrentChar), currentChar);
        QCOMPARE(Bytes(f.text), text);
    }

    void resetsEmptyAndUnlockInThatOrderFromEveryState_data() {
        QTest::addColumn<State>("from");
        QTest::addColumn<bool>("retry"); // Wiederholen, else Abbrechen
        QTest::addColumn<int>("screenChanges");
        // A reset of a field already empty and enabled must change nothing.
        QTest::newRow("Abbrechen in Ready") << State::Ready << false << 0;
        QTest::newRow("Wiederholen in Ready") << State::Ready << true << 0;
        // From Letter both emptying and unlocking show, which makes two changes; Empty-locked has
        // no text to lose, so only unlocking counts.
        QTest::newRow("Abbrechen in Letter") << State::Letter << false << 2;
        QTest::newRow("Wiederholen in Letter") << State::Letter << true << 2;
        QTest::newRow("Abbrechen in Empty-locked") << State::EmptyLocked << false << 1;
        QTest::newRow("Wiederholen in Empty-locked") << State::EmptyLocked << true << 1;
    }

    void resetsEmptyAndUnlockInThatOrderFromEveryState() {
        QFETCH(State, from);
        QFETCH(bool, retry);
        QFETCH(int, screenChanges);
        RecordingField f = fieldIn(from);
        (retry ? Unit1::BitBtn3Click : Unit1::BitBtn2Click)(f);
        // Both calls are expected from every state, even where they change nothing. Emptying comes
        // first, so that no letter ever stands in an enabled field, the state the lesson does not
        // have.
        QCOMPARE(f.calls,
                 (QStringList{QStringLiteral("SetText()"), QStringLiteral("SetEnabled(true)")}));
        QCOMPARE(stateOf(f), State::Ready);
        QCOMPARE(f.screenChanges, screenChanges);
    }

    void cipherLeavesTheLetterInTheFieldEvenPastZ_data() {
        QTest::addColumn<int>("letter");
        // W to Z stand at the end of the alphabet, where a shifted letter would soon pass code 90.
        for (char letter : {'A', 'K', 'W', 'X', 'Y', 'Z'})
            QTest::addRow("%c", letter) << int(letter);
    }

    void cipherLeavesTheLetterInTheFieldEvenPastZ() {
        QFETCH(int, letter);
        const QByteArray shown(1, char(letter));
        RecordingField f;
        f.type(static_cast<Character>(letter));
        f.forget();
        // Several clicks, because a shifted letter that got back into the field would be read
        // again by the next click and drift further.
        for (int click = 0; click < 5; ++click) {
            Unit1::Button1Click(f);
            QCOMPARE(Bytes(f.text), shown);
            QVERIFY2(!f.enabled, "the cipher must not unlock the field");
            QCOMPARE(int(CurrentChar), letter);
        }
        const QStringList oneClick{QStringLiteral("ReadText"),
                                   QStringLiteral("SetText(%1)").arg(QChar(letter))};
        // Five clicks with one read and one write each make 10 calls; the order within a click is
        // checked on the first pair.
        QCOMPARE(f.calls.size(), 10);
        QCOMPARE(f.calls.mid(0, 2), oneClick);
        QVERIFY2(f.screenChanges == 0, "the cipher's write-back must change nothing on screen");
    }

    void cipherOnAnEmptyFieldReadsOnlyTheEmptyTextAndChangesNothing_data() {
        QTest::addColumn<State>("from");
        QTest::newRow("Ready") << State::Ready;
        QTest::newRow("Empty-locked") << State::EmptyLocked;
    }

    void cipherOnAnEmptyFieldReadsOnlyTheEmptyTextAndChangesNothing() {
        QFETCH(State, from);
        RecordingField f = fieldIn(from);
        // Replaces the 0 or 8 left from reaching the state, so that a cipher storing either value
        // would be noticed.
        CurrentChar = 'M';
        const bool enabledBefore = f.enabled;
        Unit1::Button1Click(f);
        // No SetText may follow the read: with empty text there is no character to encrypt or
        // write back.
        QCOMPARE(f.calls, QStringList{QStringLiteral("ReadText")});
        QCOMPARE(int(CurrentChar), int('M'));
        QCOMPARE(Bytes(f.text), QByteArray());
        QCOMPARE(f.enabled, enabledBefore);
    }

    void afterAResetCurrentCharKeepsTheLastKeyUntilTheNextCipher() {
        RecordingField f;
        f.type('R');
        Unit1::BitBtn2Click(f);
        QCOMPARE(int(CurrentChar), int('R'));
        // The reset has enabled the field again, so Backspace reaches the rule and 8 takes the
        // place of 'R'.
        f.type(8);
        Unit1::BitBtn3Click(f);
        QCOMPARE(int(CurrentChar), 8);

        // A T stands in the field without a key press (pasted, say).
        f.text = AnsiString(1, 'T');
        // Setting text directly has gone round the key rule, so CurrentChar is still 8 here and a
        // 'T' in it afterwards can only come from this click.
        Unit1::Button1Click(f);
        // The cipher takes its character from the field, not from before.
        QCOMPARE(int(CurrentChar), int('T'));
    }
};

QTEST_APPLESS_MAIN(LessonTest)
#include "test_unit1.moc"
