// The lesson's behaviour against a field double: the key rule, the cipher
// that must leave the field alone, and the two resets.
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Read before any test runs: CurrentChar is constant-initialised.
const Character CurrentCharAtStart = CurrentChar;

// Records every field operation and plays the part of the edit control: a
// key reaches the key rule only while the field is enabled, and a key the
// rule lets through is then inserted (or, for Backspace, deletes).
class RecordingField final : public InputField {
public:
    AnsiString text;
    bool enabled = true;
    mutable std::vector<std::string> calls;
    int screenChanges = 0; // how often what the user sees actually changed

    AnsiString ReadText() const override {
        calls.push_back("ReadText");
        return text;
    }
    void SetText(const AnsiString& t) override {
        calls.push_back("SetText(" + t + ")");
        if (t == text)
            return;
        text = t;
        ++screenChanges;
    }
    void SetEnabled(bool e) override {
        calls.push_back(e ? "SetEnabled(true)" : "SetEnabled(false)");
        if (e == enabled)
            return;
        enabled = e;
        ++screenChanges;
    }

    void type(Character key) {
        if (!enabled)
            return;
        Unit1::Edit1KeyPress(*this, key);
        if (key == 0)
            return;
        if (key == 8) {
            if (!text.empty())
                text.pop_back();
        } else if (text.empty()) {
            text.push_back(static_cast<char>(key));
        }
    }

    // Text put in without a key press, cut to the field's limit of one.
    void paste(const AnsiString& t) { text = t.substr(0, 1); }

    void forget() {
        calls.clear();
        screenChanges = 0;
    }
};

enum class State { Ready, Letter, EmptyLocked };

const char* name(State s) {
    switch (s) {
    case State::Ready: return "Ready";
    case State::Letter: return "Letter";
    case State::EmptyLocked: return "Empty-locked";
    }
    return "?";
}

State stateOf(const RecordingField& f) {
    if (f.text.empty())
        return f.enabled ? State::Ready : State::EmptyLocked;
    EXPECT_FALSE(f.enabled) << "a letter in the field must have locked it";
    return State::Letter;
}

// A field in the given state, reached the way a user reaches it.
RecordingField fieldIn(State s) {
    RecordingField f;
    if (s == State::Letter)
        f.type('Q');
    else if (s == State::EmptyLocked)
        f.type(8);
    f.forget();
    return f;
}

class Lesson : public ::testing::Test {
protected:
    void SetUp() override { CurrentChar = 0; }
};

TEST(LessonStart, CurrentCharStartsAsCodeZero) { EXPECT_EQ(CurrentCharAtStart, 0); }

TEST_F(Lesson, KeyRuleAcceptsExactlyBackspaceAndCapitalsOverAll256Codes) {
    int accepted = 0;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const bool shouldAccept = code == 8 || (code >= 65 && code <= 90);
        RecordingField f;
        CurrentChar = 200;
        Character key = static_cast<Character>(code);
        Unit1::Edit1KeyPress(f, key);
        if (shouldAccept) {
            ++accepted;
            EXPECT_EQ(key, code) << "an accepted key goes on to the field unchanged";
            EXPECT_EQ(CurrentChar, code);
            EXPECT_EQ(f.calls, std::vector<std::string>{"SetEnabled(false)"});
            EXPECT_FALSE(f.enabled);
        } else {
            EXPECT_EQ(key, 0) << "a rejected key is swallowed";
            EXPECT_EQ(CurrentChar, 200);
            EXPECT_TRUE(f.calls.empty()) << "a rejected key must not touch the field";
            EXPECT_TRUE(f.enabled);
            EXPECT_EQ(f.text, "");
        }
    }
    EXPECT_EQ(accepted, 27);
}

TEST_F(Lesson, NamedKeysAtTheEdgesOfTheRule) {
    struct Row {
        const char* what;
        int code;
        bool accepted;
    };
    const Row rows[] = {
        {"A", 65, true},       {"Z", 90, true},         {"@ before A", 64, false},
        {"[ after Z", 91, false}, {"a", 97, false},     {"z", 122, false},
        {"Ä", 196, false},     {"Ö", 214, false},       {"Ü", 220, false},
        {"Enter", 13, false},  {"Ctrl+V", 22, false},   {"Escape", 27, false},
        {"space", 32, false},  {"digit 5", 53, false},  {"Backspace", 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CurrentChar = 0;
        RecordingField f;
        f.type(static_cast<Character>(row.code));
        EXPECT_EQ(stateOf(f), row.accepted ? (row.code == 8 ? State::EmptyLocked : State::Letter)
                                           : State::Ready);
        EXPECT_EQ(CurrentChar, row.accepted ? row.code : 0);
    }
}

TEST_F(Lesson, StateTableUnderEveryAction) {
    enum class Action { Letter, Backspace, RejectedKey, Cipher, Cancel, Retry };
    struct Row {
        State from;
        Action action;
        State to;
        Character currentChar; // CurrentChar afterwards; the field was reached with 'Q' or 8
        const char* text;
    };
    // Before each row CurrentChar is what reaching the state left in it:
    // 0 in Ready, 'Q' in Letter, 8 in Empty-locked.
    const Row rows[] = {
        {State::Ready, Action::Letter, State::Letter, 'K', "K"},
        {State::Ready, Action::Backspace, State::EmptyLocked, 8, ""},
        {State::Ready, Action::RejectedKey, State::Ready, 0, ""},
        {State::Ready, Action::Cipher, State::Ready, 0, ""},
        {State::Ready, Action::Cancel, State::Ready, 0, ""},
        {State::Ready, Action::Retry, State::Ready, 0, ""},
        {State::Letter, Action::Letter, State::Letter, 'Q', "Q"},
        {State::Letter, Action::Backspace, State::Letter, 'Q', "Q"},
        {State::Letter, Action::RejectedKey, State::Letter, 'Q', "Q"},
        {State::Letter, Action::Cipher, State::Letter, 'Q', "Q"},
        {State::Letter, Action::Cancel, State::Ready, 'Q', ""},
        {State::Letter, Action::Retry, State::Ready, 'Q', ""},
        {State::EmptyLocked, Action::Letter, State::EmptyLocked, 8, ""},
        {State::EmptyLocked, Action::Backspace, State::EmptyLocked, 8, ""},
        {State::EmptyLocked, Action::RejectedKey, State::EmptyLocked, 8, ""},
        {State::EmptyLocked, Action::Cipher, State::EmptyLocked, 8, ""},
        {State::EmptyLocked, Action::Cancel, State::Ready, 8, ""},
        {State::EmptyLocked, Action::Retry, State::Ready, 8, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(name(row.from)) + " action " +
                     std::to_string(static_cast<int>(row.action)));
        CurrentChar = 0;
        RecordingField f = fieldIn(row.from);
        switch (row.action) {
        case Action::Letter: f.type('K'); break;
        case Action::Backspace: f.type(8); break;
        case Action::RejectedKey: f.type('k'); break;
        case Action::Cipher: Unit1::Button1Click(f); break;
        case Action::Cancel: Unit1::BitBtn2Click(f); break;
        case Action::Retry: Unit1::BitBtn3Click(f); break;
        }
        EXPECT_EQ(stateOf(f), row.to) << "now " << name(stateOf(f));
        EXPECT_EQ(CurrentChar, row.currentChar);
        EXPECT_EQ(f.text, row.text);
    }
}

TEST_F(Lesson, ResetsEmptyAndUnlockInThatOrderFromEveryState) {
    for (State s : {State::Ready, State::Letter, State::EmptyLocked}) {
        for (auto reset : {&Unit1::BitBtn2Click, &Unit1::BitBtn3Click}) {
            SCOPED_TRACE(name(s));
            RecordingField f = fieldIn(s);
            reset(f);
            EXPECT_EQ(f.calls, (std::vector<std::string>{"SetText()", "SetEnabled(true)"}));
            EXPECT_EQ(stateOf(f), State::Ready);
            EXPECT_EQ(f.screenChanges, s == State::Ready ? 0 : (s == State::Letter ? 2 : 1))
                << "a reset of a field already empty and enabled must change nothing";
        }
    }
}

TEST_F(Lesson, CipherLeavesTheLetterInTheFieldEvenPastZ) {
    for (Character letter : {'A', 'K', 'W', 'X', 'Y', 'Z'}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(letter)));
        RecordingField f;
        f.type(letter);
        f.forget();
        for (int click = 0; click < 5; ++click) {
            Unit1::Button1Click(f);
            EXPECT_EQ(f.text, std::string(1, static_cast<char>(letter)));
            EXPECT_FALSE(f.enabled) << "the cipher must not unlock the field";
            EXPECT_EQ(CurrentChar, letter);
        }
        const std::vector<std::string> oneClick{"ReadText", std::string("SetText(") +
                                                                static_cast<char>(letter) + ")"};
        ASSERT_EQ(f.calls.size(), 10u);
        EXPECT_EQ(std::vector<std::string>(f.calls.begin(), f.calls.begin() + 2), oneClick);
        EXPECT_EQ(f.screenChanges, 0) << "the cipher's write-back must change nothing on screen";
    }
}

TEST_F(Lesson, CipherOnAnEmptyFieldReadsOnlyTheEmptyTextAndChangesNothing) {
    for (State s : {State::Ready, State::EmptyLocked}) {
        SCOPED_TRACE(name(s));
        RecordingField f = fieldIn(s);
        CurrentChar = 'M';
        const bool enabledBefore = f.enabled;
        Unit1::Button1Click(f);
        EXPECT_EQ(f.calls, std::vector<std::string>{"ReadText"});
        EXPECT_EQ(CurrentChar, 'M');
        EXPECT_EQ(f.text, "");
        EXPECT_EQ(f.enabled, enabledBefore);
    }
}

TEST_F(Lesson, AfterAResetCurrentCharKeepsTheLastKeyUntilTheNextCipher) {
    RecordingField f;
    f.type('R');
    Unit1::BitBtn2Click(f);
    EXPECT_EQ(CurrentChar, 'R');
    f.type(8);
    Unit1::BitBtn3Click(f);
    EXPECT_EQ(CurrentChar, 8);

    f.paste("T");
    Unit1::Button1Click(f);
    EXPECT_EQ(CurrentChar, 'T') << "the cipher takes its character from the field, not from before";
}

TEST_F(Lesson, PastedTextBypassesTheKeyRuleAndTheCipherCopiesIt) {
    struct Row {
        const char* what;
        AnsiString pasted;
        Character expected;
    };
    const Row rows[] = {
        {"a lower-case letter", "q", 'q'},
        {"a digit", "7", '7'},
        {"an umlaut", AnsiString(1, static_cast<char>(196)), 196},
        {"more than the limit", "AB", 'A'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CurrentChar = 0;
        RecordingField f;
        f.paste(row.pasted);
        EXPECT_TRUE(f.enabled) << "a paste must not lock the field";
        EXPECT_EQ(CurrentChar, 0) << "a paste must not set CurrentChar";
        Unit1::Button1Click(f);
        EXPECT_EQ(CurrentChar, row.expected);
        EXPECT_EQ(f.text, AnsiString(1, static_cast<char>(row.expected)));
        EXPECT_TRUE(f.enabled);
        EXPECT_EQ(f.screenChanges, 0);
    }
}

TEST(CaesarShiftTest, TakesItsCharacterByValueAndLeavesTheCallersVariable) {
    static_assert(std::is_same_v<decltype(CaesarShift), void(Character)>,
                  "CaesarShift takes one Character by value and returns nothing");
    for (int code = 0; code < 256; ++code) {
        Character mine = static_cast<Character>(code);
        CaesarShift(mine);
        EXPECT_EQ(mine, code);
    }
    CurrentChar = 'X';
    CaesarShift(CurrentChar);
    EXPECT_EQ(CurrentChar, 'X');
}

} // namespace
