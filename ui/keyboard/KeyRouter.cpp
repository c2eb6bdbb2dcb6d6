// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/KeyRouter.h"

#include "ui/controls/TForm.h"
#include "ui/keyboard/DialogKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr Character Delete = 127;

// The key's characters in code page 1252: Ctrl with a letter makes its
// control code, as the classic desktop does (Ctrl+V is 22), and Ctrl with
// Backspace makes Delete.
AnsiString Characters(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete)
        return {};
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return AnsiString(1, static_cast<char>(key - Qt::Key_A + 1));
    if (ctrl && key == Qt::Key_Backspace)
        return AnsiString(1, static_cast<char>(Delete));
    // The keys whose characters are control codes: Qt's platforms differ in
    // whether they give them as the event's text (the desktop's do; the browser's,
    // Qt for WebAssembly, 6.4.2 and 6.8.2, gives none: 6.8.2 keeps the
    // browser's key name as the text only when it is one character), so the
    // key says it. (Either way Qt goes, this holds; the page's row for it is
    // test_backspace_locks_the_empty_field of tests/e2e/test_keys.py.)
    if (event.text().isEmpty()) {
        switch (key) {
        case Qt::Key_Backspace:
            return AnsiString(1, '\b');
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return AnsiString(1, '\r');
        case Qt::Key_Escape:
            return AnsiString(1, '\x1b');
        default:
            break;
        }
    }
    return CodePage::fromQString(event.text());
}

TKeyRole RoleOf(const TControl* focused) {
    return focused ? focused->KeyRole() : TKeyRole::Window;
}

// The arrows move among the buttons that share the focused button's parent, in tab order.
TControl* ArrowTarget(const TControl& from, bool forward) {
    std::vector<TControl*> group;
    for (TControl* c : from.Parent()->Controls()) {
        if (c->KeyRole() == TKeyRole::Button)
            group.push_back(c);
    }
    std::stable_sort(group.begin(), group.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t i = std::find(group.begin(), group.end(), &from) - group.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        TControl* next = group[((forward ? i + step : i - step) % n + n) % n];
        if (next->CanFocus())
            return next;
    }
    return nullptr;
}

// The showing control whose accelerator is the character, case ignored.
TControl* AcceleratorTarget(const TForm& form, Character character) {
    const QChar wanted = QChar(static_cast<char16_t>(CodePage::toUnicode(character))).toUpper();
    return form.FindControl([wanted](const TControl& c) {
        const QChar accelerator = c.Accelerator();
        return !accelerator.isNull() && c.Showing() && accelerator.toUpper() == wanted;
    });
}

// Asks a widget for its menu as the keyboard asks: at its text cursor, or in
// its middle. A widget without a menu of its own ignores the request, and so
// does every widget of a form above it. A menu already open (the window
// system's own answer to the same keys) is left alone.
void ShowContextMenu(QWidget& widget) {
    if (QApplication::activePopupWidget())
        return;
    const QRect cursor = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : widget.rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &request);
}

} // namespace

KeyRouter::KeyRouter() {
    qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyRouter::HandleKeyPress(TForm& form, const QKeyEvent& event) {
    TControl* focused = form.ActiveControl();
    const AnsiString characters = Characters(event);
    const std::optional<Character> first =
        characters.empty() ? std::nullopt
                           : std::optional<Character>(static_cast<Character>(characters.front()));
    const DialogKeys::Decision decision =
        DialogKeys::Decide(event.key(), event.modifiers(), first, RoleOf(focused));
    return Apply(form, decision, characters);
}

bool KeyRouter::HandleComposed(TForm& form, const QString& text) {
    // Each character an input method or the Compose key made is a key stroke
    // of its own that carries that character, as the classic desktop sends them.
    for (const char c : CodePage::fromQString(text)) {
        const Character character = static_cast<Character>(c);
        const DialogKeys::Decision decision =
            DialogKeys::Decide(0, Qt::NoModifier, character, RoleOf(form.ActiveControl()));
        Apply(form, decision, AnsiString(1, c));
    }
    return true;
}

bool KeyRouter::Apply(TForm& form, const DialogKeys::Decision& decision,
                      const AnsiString& characters) {
    using DialogKeys::Action;
    TControl* focused = form.ActiveControl();
    switch (decision.action) {
    case Action::Nothing:
        break;
    case Action::FocusNext:
    case Action::FocusPrevious:
        if (TControl* next = form.FindNextControl(focused, decision.action == Action::FocusNext))
            form.SetActiveControl(next);
        break;
    case Action::ArrowNext:
    case Action::ArrowPrevious:
        if (TControl* next = ArrowTarget(*focused, decision.action == Action::ArrowNext))
            form.SetActiveControl(next);
        break;
    case Action::ClickFocused:
        focused->Click();
        break;
    case Action::ClickCancel:
        if (TControl* cancel = form.FindControl(
                [](const TControl& c) { return c.Showing() && c.AnswersEscape(); }))
            cancel->Click();
        break;
    case Action::Accelerator:
        if (TControl* target = AcceleratorTarget(form, decision.character))
            target->Click();
        break;
    case Action::Character:
        if (focused) {
            focused->KeyPress(decision.character);
            // A key that makes several characters (a composed one) gives the
            // rest too; the control refuses what it can no longer take.
            if (!characters.empty() &&
                decision.character == static_cast<Character>(characters.front())) {
                for (std::size_t i = 1; i < characters.size(); ++i)
                    focused->KeyPress(static_cast<Character>(characters[i]));
            }
        }
        break;
    case Action::ContextMenu:
        if (focused)
            ShowContextMenu(*focused->Widget());
        break;
    case Action::ToControl:
        return false;
    }
    return true;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    TForm* form = TForm::FormOf(widget);
    if (!form)
        return false;

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The key is the form's to route: no Qt shortcut may take it first.
        event->accept();
        return true;
    case QEvent::KeyPress:
        return HandleKeyPress(*form, *static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        // What is being composed shows nowhere; what is made goes through the rules.
        return HandleComposed(*form, static_cast<QInputMethodEvent*>(event)->commitString());
    case QEvent::FocusIn:
        form->FocusArrived(widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    default:
        return false;
    }
}
