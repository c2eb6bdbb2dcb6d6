// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 random key strokes and clicks on the real form, from a fixed seed
// (printed; set WP_KEY_SEED to replay another), each checked against a small
// model of the rules written apart from the program, and against the
// invariants that must hold after any event.
#include "KeyDriver.h"

#include <array>
#include <random>

namespace {

// What the model knows of a control.
enum Ctl { W, B1, Close, Cancel, Retry, E, Panel };
// Indexed by the value of a Ctl, so the order here must match the enum. The entry for W is what
// the driver's focus is compared with when no control holds it.
const char* const Names[] = {"-", "Button1", "BitBtn1", "BitBtn2", "BitBtn3", "Edit1", "Panel1"};

// One instance lives through the whole run, so each event starts from the state the last one left.
// Text and enabled move together: the edit is enabled only while the text is empty.
struct Model {
    Ctl focus = B1;
    QString text;
    bool enabled = true;
    int cc = 0;
    bool closed = false;

    bool canFocus(Ctl c) const { return c != W && c != Panel && (c != E || enabled); }

    // Looks for the next stop that can take the focus, leaving out the current one and a disabled
    // E. The four buttons can always take it, so five steps are enough to find one.
    Ctl tab(bool forward) const {
        static const std::array<Ctl, 5> cycle = {B1, Close, Cancel, Retry, E};
        int i = -1;
        for (int k = 0; k < 5; ++k)
            if (cycle[k] == focus)
                i = k;
        // With the focus on W, the search starts just outside the cycle: forward goes from -1 to 0
        // (B1), backward from 5 to 4 (E), or on to Retry when E is disabled.
        if (i < 0)
            i = forward ? -1 : 5;
        for (int step = 0; step < 5; ++step) {
            // The remainder of a negative number is negative in C++, so 5 is added before the
            // second one: stepping back from 0 gives -1, then 4.
            i = ((forward ? i + 1 : i - 1) % 5 + 5) % 5;
            if (cycle[i] != focus && canFocus(cycle[i]))
                return cycle[i];
        }
        return focus;
    }

    // The arrows go round the four buttons only and never enter E: forward from Retry (3) gives 4
    // % 4 = 0, B1, and back from B1 gives 3, Retry.
    Ctl arrow(bool forward) const {
        static const std::array<Ctl, 4> group = {B1, Close, Cancel, Retry};
        for (int k = 0; k < 4; ++k)
            if (group[k] == focus)
                return group[((forward ? k + 1 : k - 1) % 4 + 4) % 4];
        return focus;
    }

    // Focus and cc stay as they are, so the last character code outlives a reset.
    void reset() {
        text.clear();
        enabled = true;
    }

    void click(Ctl c) {
        if (c == E) {
            if (enabled)
                focus = E;
            return;
        }
        if (c == Panel)
            return;
        // The focus moves before the button acts, and stays there after a reset or a close.
        focus = c;
        if (c == B1 && !text.isEmpty())
            cc = text[0].unicode();
        if (c == Cancel || c == Retry)
            reset();
        if (c == Close)
            closed = true;
    }

    void character(QChar ch) {
        const bool button = focus != W && focus != E;
        if (focus == E) {
            // While E has the focus, letters are input and not shortcuts: C is entered instead of
            // closing, and c does nothing. An accepted letter disables E, which leaves the focus
            // on W.
            if (ch >= u'A' && ch <= u'Z') {
                cc = ch.unicode();
                enabled = false;
                focus = W;
                text = ch;
            } else if (ch == QChar(8)) {
                cc = 8;
                enabled = false;
                focus = W;
            }
            return;
        }
        // A space on a button is the same as a click on it; with the focus on W it falls through
        // and changes nothing.
        if (ch == u' ' && button)
            return click(focus);
        if (ch == u'c' || ch == u'C')
            closed = true;
        else if (ch == u'w' || ch == u'W')
            reset();
    }

    // The window becomes active again.
    void activate() {
        // This is how the focus leaves W without Tab or a click: a letter or backspace in E puts
        // it there, and activation hands it to B1. An enabled E keeps its focus.
        if (!canFocus(focus))
            focus = B1;
    }
};

enum class Kind { Char, Key, Click, Switch };
// The kind decides which field is read: ch for Char, token for Key, target for Click. The others
// are only fillers, so W as a target is never clicked.
struct Event {
    Kind kind;
    QChar ch;
    const char* token;
    Ctl target;
};

// The characters @ and [ stand directly before A and after Z, testing both ends of the accepted
// range.
const Event Events[] = {
    {Kind::Char, u'A', nullptr, W},     {Kind::Char, u'K', nullptr, W},
    {Kind::Char, u'Z', nullptr, W},     {Kind::Char, u'a', nullptr, W},
    {Kind::Char, u'k', nullptr, W},     {Kind::Char, u'c', nullptr, W},
    {Kind::Char, u'C', nullptr, W},     {Kind::Char, u'w', nullptr, W},
    {Kind::Char, u'W', nullptr, W},     {Kind::Char, u'5', nullptr, W},
    {Kind::Char, u'[', nullptr, W},     {Kind::Char, u'Ä', nullptr, W},
    {Kind::Char, u'@', nullptr, W},     {Kind::Key, {}, "Space", W},
    {Kind::Key, {}, "Tab", W},          {Kind::Key, {}, "S-Tab", W},
    {Kind::Key, {}, "Esc", W},          {Kind::Key, {}, "S-Esc", W},
    {Kind::Key, {}, "Enter", W},        {Kind::Key, {}, "BS", W},
    {Kind::Key, {}, "Left", W},         {Kind::Key, {}, "Right", W},
    {Kind::Key, {}, "Up", W},           {Kind::Key, {}, "Down", W},
    {Kind::Key, {}, "A-c", W},          {Kind::Key, {}, "A-w", W},
    {Kind::Key, {}, "A-x", W},          {Kind::Key, {}, "C-v", W},
    {Kind::Click, {}, nullptr, B1},     {Kind::Click, {}, nullptr, Close},
    {Kind::Click, {}, nullptr, Cancel}, {Kind::Click, {}, nullptr, Retry},
    {Kind::Click, {}, nullptr, E},      {Kind::Click, {}, nullptr, Panel},
    {Kind::Switch, {}, nullptr, W},
};

// Tokens without a branch, such as S-Esc, A-x and C-v, must leave the model unchanged, as must
// Enter and the arrows when no button has the focus.
void Apply(Model& m, const Event& e) {
    if (e.kind == Kind::Click)
        return m.click(e.target);
    if (e.kind == Kind::Switch)
        return m.activate();
    if (e.kind == Kind::Char)
        return m.character(e.ch);
    const QString t = QLatin1String(e.token);
    const bool button = m.focus != W && m.focus != E;
    if (t == u"Space")
        m.character(u' ');
    else if (t == u"Tab" || t == u"S-Tab")
        m.focus = m.tab(t == u"Tab");
    else if (t == u"Esc" || t == u"A-w")
        m.reset();
    else if (t == u"Enter" && button)
        m.click(m.focus);
    else if (t == u"BS")
        m.character(QChar(8));
    else if ((t == u"Left" || t == u"Up" || t == u"Right" || t == u"Down") && button)
        m.focus = m.arrow(t == u"Right" || t == u"Down");
    else if (t == u"A-c")
        m.closed = true;
}

} // namespace

class RandomKeysTest : public QObject {
    Q_OBJECT

private slots:
    void hundredThousandEventsAgreeWithTheModel() {
        const QByteArray seedText = qgetenv("WP_KEY_SEED");
        // Text that is not a number converts to 0, which is then used as the seed.
        const unsigned seed = seedText.isEmpty() ? 20261222u : seedText.toUInt();
        qInfo("seed %u (WP_KEY_SEED=%u replays it)", seed, seed);
        std::mt19937 random(seed);
        // Switching windows is rare, as it is for a user.
        std::vector<double> weights;
        // Weights follow the order of Events, because the distribution returns an index into it.
        // The other 34 events weigh 1 each, so a switch has a chance of 0.05 in 34.05, about 147
        // in the whole run.
        for (const Event& e : Events)
            weights.push_back(e.kind == Kind::Switch ? 0.05 : 1.0);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());

        FormAt form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        KeyDriver driver(form);
        Model model;
        QString history;

        for (int n = 0; n < 100000; ++n) {
            const Event& e = Events[pick(random)];
            const QString what = e.kind == Kind::Char    ? QString(e.ch)
                                 : e.kind == Kind::Key   ? QLatin1String(e.token)
                                 : e.kind == Kind::Click ? u'@' + QLatin1String(Names[e.target])
                                                         : QStringLiteral("~");
            history = (history + u' ' + what).right(200);
            const QByteArray where =
                QStringLiteral("event %1 (%2), last: %3").arg(n).arg(what, history).toUtf8();

            Apply(model, e);
            driver.step(e.kind == Kind::Char ? QString(e.ch) : what);
            // A failed check inside a called function returns only from that function, so the loop
            // has to ask and stop here, adding the event history.
            if (QTest::currentTestFailed())
                QFAIL(where.constData());

            QVERIFY2(driver.closed() == model.closed, where.constData());
            if (model.closed) {
                // Shown again; the offscreen platform still counts the hidden
                // window as active, so the activation comes by way of another.
                form->Show();
                driver.switchAwayAndBack();
                model.closed = false;
                // Showing the form again activates it, so a focus on W must move to B1 in the
                // model too, before the comparisons below.
                model.activate();
            }

            // Invariants that hold whatever the model says.
            const QString text = form->Edit1->Text();
            QVERIFY2(text.size() <= 1, where.constData());
            const QWidget* qtFocus = QApplication::focusWidget();
            QVERIFY2(qtFocus, where.constData());
            if (TControl* focused = form->ControlOf(qtFocus))
                QVERIFY2(focused->CanFocus(), where.constData());
            // Three states are allowed: empty and enabled, empty and locked after a backspace, or
            // one letter and locked. Text in an enabled edit fails.
            const bool enabled = form->Edit1->Enabled();
            if (text.isEmpty() && !enabled)
                QVERIFY2(CurrentChar == 8, where.constData()); // Empty-locked
            else if (!text.isEmpty())
                QVERIFY2(!enabled && text[0] >= u'A' && text[0] <= u'Z' &&
                             CurrentChar == text[0].unicode(),
                         where.constData()); // Letter

            // And the model's prediction.
            QVERIFY2(
                driver.focus() == QLatin1String(Names[model.focus]),
                (where + " focus " + driver.focus().toUtf8() + " expected " + Names[model.focus])
                    .constData());
            QVERIFY2(text == model.text, where.constData());
            QVERIFY2(enabled == model.enabled, where.constData());
            QVERIFY2(int(CurrentChar) == model.cc, where.constData());
        }
    }
};

QTEST_MAIN(RandomKeysTest)
#include "test_random_keys.moc"
