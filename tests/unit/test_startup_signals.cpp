// SPDX-License-Identifier: GPL-3.0-or-later
// The signals the start-up takes over on Linux: while the program runs, a
// termination signal is only noted and SIGPIPE is ignored, whatever was set
// before; once the program is done, a handler or an ignore that was there
// before is back, and a default stays replaced (it would end the process by
// the signal while the program closes).
#include "ui/platform/Startup.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>

namespace {

std::atomic<int> ForeignCalls{0};

void Foreign(int) {
    ForeignCalls++;
}

// what a caller had set for each signal before the program started
struct Arranged {
    int signal;
    const char* name;
    void (*before)(int);
};
const Arranged Before[] = {
    {SIGTERM, "SIGTERM had a handler", Foreign},
    {SIGINT, "SIGINT was ignored", SIG_IGN},
    {SIGHUP, "SIGHUP had the default", SIG_DFL},
    {SIGPIPE, "SIGPIPE had a handler", Foreign},
};

void (*Current(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Whether a signal raised now is noted by the program, and nothing else runs.
bool Noted(int signal) {
    (void)Startup::TerminationRequested();
    const int foreign = ForeignCalls;
    std::raise(signal);
    return Startup::TerminationRequested() && ForeignCalls == foreign;
}

} // namespace

class StartupSignalsTest : public QObject {
    Q_OBJECT

    static void rows() {
        QTest::addColumn<int>("signal");
        for (const Arranged& arranged : Before)
            QTest::newRow(arranged.name) << arranged.signal;
    }

private slots:
    void initTestCase() {
        for (const Arranged& arranged : Before) {
            struct sigaction action {};
            action.sa_handler = arranged.before;
            sigemptyset(&action.sa_mask);
            sigaction(arranged.signal, &action, nullptr);
        }
        Startup::Prepare();
    }

    void whileTheProgramRuns_data() { rows(); }
    void whileTheProgramRuns() {
        QFETCH(int, signal);
        if (signal == SIGPIPE)
            QVERIFY(Current(signal) == SIG_IGN);
        else
            QVERIFY(Noted(signal));
    }

    void onceTheProgramIsDone_data() { rows(); }
    void onceTheProgramIsDone() {
        QFETCH(int, signal);
        Startup::Reached(Startup::Phase::Done);
        const Arranged& arranged =
            *std::find_if(std::begin(Before), std::end(Before),
                          [signal](const Arranged& a) { return a.signal == signal; });
        if (arranged.before == SIG_DFL)
            QVERIFY(Noted(signal));
        else
            QVERIFY(Current(signal) == arranged.before);
    }
};

QTEST_APPLESS_MAIN(StartupSignalsTest)
#include "test_startup_signals.moc"
