// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real form as a user does: key strokes through the window (so Qt
// routes them as it routes real ones, shortcuts included) and mouse clicks on
// the controls; records which buttons' handlers ran.
#pragma once

#include "FormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <memory>

// Replays user input on a form and records the button handlers that ran. run() splits a sequence
// at spaces and step() turns each token into a key stroke, a click, composed text, a paste or a
// change of window. Strokes go to the QWindow, so Qt picks the receiver by focus; clicks go
// straight to the named control's widget. Show the form first, because window() is null until the
// native window exists. The driver must outlive any later button click, since the wrapped handlers
// hold its address.
class KeyDriver {
public:
    explicit KeyDriver(FormAt& form) : form_(form) {
        for (TButton* b : {form->Button1, static_cast<TButton*>(form->BitBtn2),
                           static_cast<TButton*>(form->BitBtn3)}) {
            // Copied before OnClick is replaced: the wrapper notes the name and then calls this
            // copy with the same sender, so the form's own handler still runs. Calling b->OnClick
            // from inside the wrapper would recurse without end.
            TNotifyEvent original = b->OnClick;
            const QString name = b->Name();
            b->OnClick = [this, original, name](TObject* sender) {
                clicks.append(name);
                original(sender);
            };
        }
    }

    QStringList clicks;

    QWindow* window() const { return form_->Widget()->windowHandle(); }
    bool closed() const { return !form_->Widget()->isVisible(); }

    // The name of the control with the focus, "-" for the window itself.
    QString focus() const {
        // Asks the form and Qt separately. If they agree the result is one name; if not, it reads
        // like "Edit1 but Qt has Button1", so a comparison with a plain name fails and shows both
        // sides.
        const QWidget* qtFocus = QApplication::focusWidget();
        TControl* active = form_->ActiveControl();
        const QString model = active ? active->Name() : QStringLiteral("-");
        const QString qt = qtFocus == form_->Widget()
                               ? QStringLiteral("-")
                               : (form_->ControlOf(qtFocus) ? form_->ControlOf(qtFocus)->Name()
                                                            : QStringLiteral("?"));
        return model == qt ? model : model + QStringLiteral(" but Qt has ") + qt;
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString()) {
        // A null string means no text was given, and QTest then derives it from the key; an empty
        // but non-null string is sent as it is.
        if (text.isNull())
            QTest::keyClick(window(), key, modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, window(), key, text, modifiers);
    }

    void character(QChar c) {
        const QChar upper = c.toUpper();
        // 'K' becomes Key_K with Shift and 'k' becomes Key_K without, each with its own text; '5'
        // uses its character code, 53, as the key.
        const Qt::Key k = upper >= u'A' && upper <= u'Z'
                              ? Qt::Key(Qt::Key_A + (upper.unicode() - u'A'))
                              : Qt::Key(upper.unicode());
        key(k, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }

    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        // An unknown name, or a component that is no control, gives null and fails the check. That
        // leaves only this function, so run() still goes on to the next token.
        auto* c = dynamic_cast<TControl*>(form_->FindComponent(name));
        QVERIFY2(c, qPrintable(name));
        QTest::mouseClick(c->Widget(), button, Qt::NoModifier, c->Widget()->rect().center());
    }

    // What an input method sends when it has made text (the Compose key, a dead key).
    void composed(const QString& text) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : form_->Widget();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }

    // Another window takes the activation, then the form gets it back.
    void switchAwayAndBack() {
        // Each activation is waited for because the window system reports it through the event
        // loop, not within the call.
        QWidget other;
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        form_->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_->Widget()));
    }

    void pasteFromMenu(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        // Queued before the menu is opened, so that it runs on a later turn of an event loop, when
        // the popup is there to be found.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions()) {
                // The label is compared with its mnemonic mark, so a changed menu text would paste
                // nothing.
                if (a->text() == QStringLiteral("&Einfügen"))
                    a->trigger();
            }
            menu->close();
        });
        QLineEdit* line = form_->Edit1->LineEdit();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, line->rect().center(),
                                    line->mapToGlobal(line->rect().center()));
        QApplication::sendEvent(line, &menuEvent);
        // The offscreen platform leaves no window active after a popup; a
        // desktop gives the activation back, as this does.
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        form_->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_->Widget()));
    }

    // Runs a sequence such as "@Edit1 K Tab S-Tab A-c Esc ~ paste:AB".
    void run(const QString& sequence) {
        // A token cannot contain a space, which is why the space bar has the name "Space".
        for (const QString& token : sequence.split(u' ', Qt::SkipEmptyParts))
            step(token);
    }

    void step(const QString& t) {
        struct Named {
            const char* token;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Named named[] = {
            {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"S-Tab", Qt::Key_Backtab, Qt::ShiftModifier},
            {"Esc", Qt::Key_Escape, Qt::NoModifier},
            {"S-Esc", Qt::Key_Escape, Qt::ShiftModifier},
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"KpEnter", Qt::Key_Enter, Qt::KeypadModifier},
            {"Space", Qt::Key_Space, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},
            {"Right", Qt::Key_Right, Qt::NoModifier},
            {"Up", Qt::Key_Up, Qt::NoModifier},
            {"Down", Qt::Key_Down, Qt::NoModifier},
            {"BS", Qt::Key_Backspace, Qt::NoModifier},
            {"Del", Qt::Key_Delete, Qt::NoModifier},
            {"Home", Qt::Key_Home, Qt::NoModifier},
            {"End", Qt::Key_End, Qt::NoModifier},
            {"S-Home", Qt::Key_Home, Qt::ShiftModifier},
            {"C-BS", Qt::Key_Backspace, Qt::ControlModifier},
            {"F1", Qt::Key_F1, Qt::NoModifier},
            {"S-Ins", Qt::Key_Insert, Qt::ShiftModifier},
            {"A-c", Qt::Key_C, Qt::AltModifier},
            {"A-C", Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier},
            {"A-w", Qt::Key_W, Qt::AltModifier},
            {"A-x", Qt::Key_X, Qt::AltModifier},
            {"C-v", Qt::Key_V, Qt::ControlModifier},
            {"C-c", Qt::Key_C, Qt::ControlModifier},
            {"C-h", Qt::Key_H, Qt::ControlModifier},
        };
        for (const Named& n : named) {
            if (t == QLatin1String(n.token)) {
                key(n.key, n.modifiers);
                return;
            }
        }
        // @r:NAME and @m:NAME click with the right and the middle button.
        if (t.startsWith(QStringLiteral("@r:")))
            return click(t.mid(3), Qt::RightButton);
        if (t.startsWith(QStringLiteral("@m:")))
            return click(t.mid(3), Qt::MiddleButton);
        // Must follow the two longer prefixes, or "@r:Edit1" would look for a control called
        // "r:Edit1". A lone "@" falls through and is typed as a character.
        if (t.startsWith(u'@') && t.size() > 1)
            return click(t.mid(1));
        if (t.startsWith(QStringLiteral("im:")) && t.size() > 3)
            return composed(t.mid(3));
        // Has to come before the single-character case, which would type the tilde.
        if (t == u"~")
            return switchAwayAndBack();
        if (t.startsWith(QStringLiteral("paste:"))) {
            QGuiApplication::clipboard()->setText(t.mid(6));
            return key(Qt::Key_Insert, Qt::ShiftModifier);
        }
        // One key stroke that carries several characters, as a composed key can.
        if (t.startsWith(QStringLiteral("text:")) && t.size() > 5) {
            // The size check guarantees a first character, which picks the key: "text:AB" is one
            // stroke of Key_A with Shift, carrying "AB".
            const QString text = t.mid(5);
            const QChar upper = text[0].toUpper();
            return key(Qt::Key(upper.unicode()), Qt::ShiftModifier, text);
        }
        if (t.startsWith(QStringLiteral("menu:")))
            return pasteFromMenu(t.mid(5));
        if (t.size() == 1)
            return character(t[0]);
        // A prefix with nothing behind it, such as "im:", ends here too, so a mistyped sequence
        // fails the test instead of being skipped.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + t));
    }

private:
    FormAt& form_;
};
