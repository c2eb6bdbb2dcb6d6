// SPDX-License-Identifier: GPL-3.0-or-later
// The xcb plugin offers every key press to the platform input context
// (filterEvent) before it makes a key event of it, and a key press's native
// virtual key is its keysym there; the plugin interface is Qt's private one
// (checked with Qt 6.4.2 and 6.8.2, whose QXcbKeyboard::handleKeyEvent is the
// same; test_dead_key of tests/e2e/test_dead_keys.py fails when keys no
// longer come this way).
#include "ui/platform/x11/X11InputContext.h"

#include "ui/core/DeadKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVarLengthArray>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace {

class InputContext final : public QPlatformInputContext {
public:
    InputContext() = default;
    InputContext(const InputContext&) = delete;
    InputContext& operator=(const InputContext&) = delete;
    ~InputContext() override {
        xkb_compose_state_unref(FCompose);
        xkb_compose_table_unref(FTable);
        xkb_context_unref(FContext);
    }

    bool isValid() const override { return true; }

    void setFocusObject(QObject* object) override {
        FFocus = object;
        reset();
    }

    // A dead key or a Compose sequence left unfinished (a click elsewhere,
    // another window) makes nothing.
    void reset() override {
        FDeadKey = 0;
        if (FCompose)
            xkb_compose_state_reset(FCompose);
    }

    bool filterEvent(const QEvent* event) override {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->type() != QEvent::KeyPress || !inputMethodAccepted())
            return false;
        // A Compose sequence under way takes every key, a dead key too.
        if (Composing())
            return FeedCompose(*key);
        if (FDeadKey != 0)
            return AfterDeadKey(*key);
        if (DeadKeys::IsDeadKey(key->key()) && !HasCommandModifier(*key)) {
            FDeadKey = key->key();
            return true;
        }
        return FeedCompose(*key);
    }

private:
    static bool HasCommandModifier(const QKeyEvent& key) {
        return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }

    static bool IsModifier(int key) {
        switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
        }
    }

    // The key after a dead key: with a character (or a second dead key) it
    // makes what the dead key rule says; any other key (Tab, Escape, an
    // arrow, a command) makes the dead key forgotten and acts as itself.
    bool AfterDeadKey(const QKeyEvent& key) {
        if (IsModifier(key.key()))
            return false;
        const int dead = FDeadKey;
        FDeadKey = 0;
        if (HasCommandModifier(key))
            return false;
        const QString text = key.text();
        const bool character =
            !text.isEmpty() && text.front() >= QChar(u' ') && text.front() != QChar(u'\x7f');
        if (!character && !DeadKeys::IsDeadKey(key.key()))
            return false;
        Commit(DeadKeys::Combine(dead, key.key(), text));
        return true;
    }

    bool Composing() const {
        return FCompose && xkb_compose_state_get_status(FCompose) == XKB_COMPOSE_COMPOSING;
    }

    // The Compose key's sequences, from the locale's compose table.
    bool FeedCompose(const QKeyEvent& key) {
        if (!EnsureComposeTable())
            return false;
        xkb_compose_state_feed(FCompose, key.nativeVirtualKey());
        switch (xkb_compose_state_get_status(FCompose)) {
        case XKB_COMPOSE_COMPOSING:
            return true;
        case XKB_COMPOSE_COMPOSED: {
            const int size = xkb_compose_state_get_utf8(FCompose, nullptr, 0);
            QVarLengthArray<char, 32> buffer(size + 1);
            xkb_compose_state_get_utf8(FCompose, buffer.data(), buffer.size());
            xkb_compose_state_reset(FCompose);
            Commit(QString::fromUtf8(buffer.constData()));
            return true;
        }
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(FCompose);
            return false;
        case XKB_COMPOSE_NOTHING:
        default:
            return false;
        }
    }

    // Made at the first key that needs it, not at start-up.
    bool EnsureComposeTable() {
        if (FCompose)
            return true;
        if (FTried)
            return false;
        FTried = true;
        FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!FContext)
            return false;
        const char* locale = nullptr;
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value) {
                locale = value;
                break;
            }
        }
        FTable = xkb_compose_table_new_from_locale(FContext, locale ? locale : "C",
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (FTable)
            FCompose = xkb_compose_state_new(FTable, XKB_COMPOSE_STATE_NO_FLAGS);
        return FCompose != nullptr;
    }

    void Commit(const QString& text) {
        QObject* target = FFocus ? FFocus : qApp->focusObject();
        if (!target || text.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(target, &event);
    }

    QObject* FFocus = nullptr;
    int FDeadKey = 0;
    bool FTried = false;
    xkb_context* FContext = nullptr;
    xkb_compose_table* FTable = nullptr;
    xkb_compose_state* FCompose = nullptr;
};

} // namespace

// Qt finds the input context among the program's own plugins by its name.
class X11InputContextPlugin final : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "X11InputContext.json")

public:
    QPlatformInputContext* create(const QString& key, const QStringList& /*parameters*/) override {
        if (key.compare(QLatin1String(X11InputContext::Name), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new InputContext;
    }
};

#include "X11InputContext.moc"
