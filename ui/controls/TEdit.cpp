#include "ui/controls/TEdit.h"

#include "ui/core/ControlWidget.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace {

// Eight border heights round the text line: the sunken edge and the margins.
constexpr int EdgeAllowance = 8;

// The longest text a field without a limit takes.
constexpr int NoLimit = 32767;

class EditWidget final : public ControlWidget<QLineEdit, TEdit> {
public:
    using ControlWidget::ControlWidget;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLineEdit::paintEvent(e);
        // Qt's Windows style draws the inner bottom and right line in the
        // field's own colour; the classic edge has all four lines.
        QPainter p(this);
        Graphics::DrawSunkenEdge(p, rect());
    }

    // The field's own menu, in German. Its paste puts text in without the key
    // rule, as a paste does; the length limit still holds.
    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu menu(this);
        const bool selection = hasSelectedText();
        const bool editable = !isReadOnly() && isEnabled();
        add(menu, QStringLiteral("&Rückgängig"), editable && isUndoAvailable(), &QLineEdit::undo);
        menu.addSeparator();
        add(menu, QStringLiteral("&Ausschneiden"), editable && selection, &QLineEdit::cut);
        add(menu, QStringLiteral("&Kopieren"), selection, &QLineEdit::copy);
        add(menu, QStringLiteral("&Einfügen"),
            editable && !QGuiApplication::clipboard()->text().isEmpty(), &QLineEdit::paste);
        add(menu, QStringLiteral("&Löschen"), editable && selection, &QLineEdit::del);
        menu.addSeparator();
        add(menu, QStringLiteral("Alles &markieren"), !text().isEmpty(), &QLineEdit::selectAll);
        menu.exec(e->globalPos());
    }

private:
    template <class Slot> void add(QMenu& menu, const QString& text, bool enabled, Slot slot) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    }
};

} // namespace

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner, new EditWidget(this)) {
    SetColor(clWindow);
    SetTabStop(true);
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // Every character goes through KeyPress: none may arrive by an input
    // method or by dropping text on the field.
    Widget()->setAttribute(Qt::WA_InputMethodEnabled, false);
    Widget()->setAcceptDrops(false);
    LineEdit()->setDragEnabled(false);
    LineEdit()->setMaxLength(NoLimit);
    QObject::connect(LineEdit(), &QLineEdit::textChanged, LineEdit(), [this] {
        if (!KeepWithinLimit())
            CallHandler(OnChange, this);
    });
    SetBounds(0, 0, 121, FontHeight());
}

QString TEdit::AccessibleName() const {
    // A field is named after its label: the static text that stands before it on its line.
    const TControl* label = nullptr;
    if (Parent()) {
        for (const TControl* c : Parent()->Controls()) {
            const TControl* text = c->AccessibleRole() == QAccessible::StaticText ? c : nullptr;
            const bool sameLine =
                text && text->Top() < Top() + Height() && Top() < text->Top() + text->Height();
            if (sameLine && text->Left() + text->Width() <= Left() &&
                (!label || text->Left() > label->Left()))
                label = text;
        }
    }
    return label ? Graphics::StripAccelerator(label->Caption()) : QString();
}

QLineEdit* TEdit::LineEdit() const {
    return static_cast<QLineEdit*>(Widget());
}

QString TEdit::GetText() const {
    return LineEdit()->text();
}

void TEdit::StoreText(const QString& text) {
    LineEdit()->setText(text);
}

void TEdit::SetMaxLength(int maxLength) {
    FMaxLength = std::clamp(maxLength, 0, NoLimit / 2);
    // Qt counts UTF-16 units, and a character beyond the basic plane is two of
    // them: Qt's limit leaves room for that, KeepWithinLimit counts characters.
    LineEdit()->setMaxLength(FMaxLength == 0 ? NoLimit : 2 * FMaxLength);
    KeepWithinLimit();
}

bool TEdit::KeepWithinLimit() {
    if (FMaxLength == 0)
        return false;
    const QString text = LineEdit()->text();
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < FMaxLength; ++characters)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    // Never half a character: a high surrogate left on its own goes too.
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    if (end == text.size())
        return false;
    LineEdit()->setText(text.left(end)); // changes the text again, within the limit
    return true;
}

int TEdit::FontHeight() const {
    return Graphics::TextHeight(Font().ToQFont()) + EdgeAllowance;
}

void TEdit::SetBounds(int left, int top, int width, int /*height*/) {
    TControl::SetBounds(left, top, width, FontHeight());
}

void TEdit::FontChanged() {
    SetBounds(Left(), Top(), Width(), FontHeight());
}

void TEdit::Loaded() {
    // The limit is applied whenever the field is created, whatever came before.
    SetMaxLength(FMaxLength);
}

void TEdit::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    SetBounds(Left(), Top(), Width(), FontHeight());
}

bool TEdit::KeyPress(Character key) {
    if (!Showing())
        return false;
    CallHandler(OnKeyPress, this, key);
    if (key == 0)
        return false;
    // What a field does with a character it is given; other control codes do nothing.
    QLineEdit* line = LineEdit();
    switch (key) {
    case 3:
        line->copy();
        break;
    case 8:
        line->backspace();
        break;
    case 22:
        line->paste();
        break;
    case 24:
        line->cut();
        break;
    case 26:
        line->undo();
        break;
    default:
        if (key >= 32)
            line->insert(QString(QChar(static_cast<char16_t>(CodePage::toUnicode(key)))));
        break;
    }
    return true;
}

const ClassInfo& TEdit::Class() {
    using namespace Properties;
    static const ClassInfo info{"TEdit",
                                &TControl::Class(),
                                Create<TEdit>,
                                false,
                                {
                                    {"Text", String(&TControl::SetText)},
                                    {"MaxLength", Int(&TEdit::SetMaxLength)},
                                    {"OnChange", EventBinding(&TEdit::OnChange)},
                                    {"OnKeyPress", EventBinding(&TEdit::OnKeyPress)},
                                }};
    return info;
}
