// SPDX-License-Identifier: GPL-3.0-or-later
// The in-process cost of a key press or a click on the real window: each
// event goes in as the window system hands it to Qt, through Qt's routing,
// the form's key router and the handlers, on the offscreen platform.
//
// keysAndClicks is the mix: click into the field, a small letter (swallowed),
// "K" (taken, the field locks), a click on "Cäsar-Chiffre", Tab, Escape
// (clicks "Abbrechen", which empties and unlocks the field). 10,000 events an
// iteration; the "per_event" counter is the time of one. Qt Test hands each
// event over and then lets Qt handle what it posted, so the repaint that the
// event causes is in the figure; keysAndClicksUnpainted is the same mix with
// the window's updates switched off, which leaves routing and handling. The
// others repeat one kind of event on its own. Each run checks that the events
// did what they are meant to, so a broken route is an error, not a fast figure.
#include "ui/core/Accessibility.h"
#include "ui/core/Graphics.h"
#include "ui/core/Services.h"
#include "ui/keyboard/KeyRouter.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int EventsPerIteration = 10000;

// The real window, shown and active, with the buttons' clicks counted.
enum class Painting { On, Off };

class Window {
public:
    explicit Window(Painting painting) {
        CurrentChar = 0;
        form_.reset(new TForm1(&screen_));
        for (TButton* b : {form_->Button1, static_cast<TButton*>(form_->BitBtn2)}) {
            TNotifyEvent original = b->OnClick;
            int* counter = b == form_->Button1 ? &cipherClicks : &cancelClicks;
            b->OnClick = [original, counter](TObject* sender) {
                ++*counter;
                original(sender);
            };
        }
        form_->Show();
        form_->Widget()->activateWindow();
        ok_ = QTest::qWaitForWindowExposed(form_->Widget()) &&
              QTest::qWaitForWindowActive(form_->Widget());
        // Reaches every child widget.
        if (painting == Painting::Off)
            form_->Widget()->setUpdatesEnabled(false);
    }

    bool ok() const { return ok_; }
    TForm1& form() const { return *form_; }

    void key(Qt::Key key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::sendKeyEvent(QTest::Click, window(), key, text, modifiers);
    }
    void click(TControl* control) {
        QTest::mouseClick(control->Widget(), Qt::LeftButton, Qt::NoModifier,
                          control->Widget()->rect().center());
    }

    int cipherClicks = 0;
    int cancelClicks = 0;

private:
    QWindow* window() const { return form_->Widget()->windowHandle(); }

    // What the application object installs into Qt, made before the form and gone after it.
    Graphics::ApplicationStyle style_;
    Accessibility::Support accessibility_;
    KeyRouter router_;
    // Laid out for 96 pixels per inch, whatever the screen; owns the form, which goes first.
    ServicesRoot screen_{[] {
        FormServices services;
        services.PixelsPerInch = 96;
        return services;
    }()};
    std::unique_ptr<TForm1> form_;
    bool ok_ = false;
};

// Runs `events` events an iteration from a cycle of steps, then asks `check`.
void Run(benchmark::State& state, const std::vector<std::function<void(Window&)>>& cycle,
         const std::function<QString(const Window&, long events)>& check,
         Painting painting = Painting::On) {
    Window w(painting);
    if (!w.ok()) {
        state.SkipWithError("the window did not become active");
        return;
    }
    long events = 0;
    for (auto _ : state) {
        for (int i = 0; i < EventsPerIteration; ++i)
            cycle[static_cast<std::size_t>(events++ % static_cast<long>(cycle.size()))](w);
    }
    // The timing ended with the loop.
    if (const QString error = check(w, events); !error.isEmpty())
        state.SkipWithError(qPrintable(error));
    state.SetItemsProcessed(events);
    state.counters["per_event"] = benchmark::Counter(
        static_cast<double>(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::vector<std::function<void(Window&)>> Mix = {
    [](Window& w) { w.click(w.form().Edit1); },
    [](Window& w) { w.key(Qt::Key_Q, QStringLiteral("q")); },
    [](Window& w) { w.key(Qt::Key_K, QStringLiteral("K"), Qt::ShiftModifier); },
    [](Window& w) { w.click(w.form().Button1); },
    [](Window& w) { w.key(Qt::Key_Tab); },
    [](Window& w) { w.key(Qt::Key_Escape); },
};

QString CheckMix(const Window& w, long events) {
    const long cycles = events / static_cast<long>(Mix.size());
    if (w.cipherClicks < cycles || w.cancelClicks < cycles)
        return QStringLiteral("%1 cipher and %2 cancel clicks for %3 cycles")
            .arg(w.cipherClicks)
            .arg(w.cancelClicks)
            .arg(cycles);
    if (CurrentChar != 'K')
        return QStringLiteral("CurrentChar is %1, not K").arg(int(CurrentChar));
    return {};
}

void keysAndClicks(benchmark::State& state) {
    Run(state, Mix, CheckMix);
}

void keysAndClicksUnpainted(benchmark::State& state) {
    Run(state, Mix, CheckMix, Painting::Off);
}

void tab(benchmark::State& state) {
    Run(state, {[](Window& w) { w.key(Qt::Key_Tab); }}, [](const Window& w, long) -> QString {
        return w.form().ActiveControl() ? QString() : QStringLiteral("Tab left no focus");
    });
}

void escape(benchmark::State& state) {
    Run(state, {[](Window& w) { w.key(Qt::Key_Escape); }},
        [](const Window& w, long events) -> QString {
            return w.cancelClicks == events ? QString()
                                            : QStringLiteral("%1 cancel clicks for %2 Escapes")
                                                  .arg(w.cancelClicks)
                                                  .arg(events);
        });
}

void swallowedLetter(benchmark::State& state) {
    Run(state, {[](Window& w) {
            if (w.form().ActiveControl() != w.form().Edit1)
                w.form().SetActiveControl(w.form().Edit1);
            w.key(Qt::Key_Q, QStringLiteral("q"));
        }},
        [](const Window& w, long) -> QString {
            return w.form().Edit1->Text().isEmpty() ? QString()
                                                    : QStringLiteral("the field took a q");
        });
}

void clickCipher(benchmark::State& state) {
    Run(state, {[](Window& w) { w.click(w.form().Button1); }},
        [](const Window& w, long events) -> QString {
            return w.cipherClicks == events ? QString()
                                            : QStringLiteral("%1 cipher clicks for %2 clicks")
                                                  .arg(w.cipherClicks)
                                                  .arg(events);
        });
}

BENCHMARK(keysAndClicks)->Unit(benchmark::kMillisecond);
BENCHMARK(keysAndClicksUnpainted)->Unit(benchmark::kMillisecond);
BENCHMARK(tab)->Unit(benchmark::kMillisecond);
BENCHMARK(escape)->Unit(benchmark::kMillisecond);
BENCHMARK(swallowedLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(clickCipher)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform and no scaling of Qt's own, as in the window tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    char name[] = "bench_keys";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
