// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TEdit.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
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
        Graphics::DrawSunkenEdge(p, rect(), control().Services().Colors);
    }

    // The field's own paste keys (Shift+Insert) paste only what fits.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Paste)) {
            control().Paste(QClipboard::Clipboard);
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    // The middle button pastes the selection of the X desktop, as every field
    // there does; only what fits.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            if (!isReadOnly()) {
                deselect();
                control().Paste(QClipboard::Selection);
            }
            e->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
    // The field's own menu, in German. Its paste puts text in without the key
    // rule, as a paste does; the length limit still holds.
    // It is opened, not run in a loop of its own: a browser cannot block
    // for it (there exec() ends the program), and on the desktop it is the same menu.
    void contextMenuEvent(QContextMenuEvent* e) override {
        auto* opened = new QMenu(this);
        opened->setAttribute(Qt::WA_DeleteOnClose);
        QMenu& menu = *opened;
        const bool selection = hasSelectedText();
        const bool editable = !isReadOnly() && isEnabled();
        add(menu, QStringLiteral("&Rückgängig"), editable && isUndoAvailable(), &QLineEdit::undo);
        menu.addSeparator();
        add(menu, QStringLiteral("&Ausschneiden"), editable && selection, &QLineEdit::cut);
        add(menu, QStringLiteral("&Kopieren"), selection, &QLineEdit::copy);
        QAction* paste = menu.addAction(QStringLiteral("&Einfügen"));
        paste->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
        connect(paste, &QAction::triggered, this,
                [this] { control().Paste(QClipboard::Clipboard); });
        add(menu, QStringLiteral("&Löschen"), editable && selection, &QLineEdit::del);
        menu.addSeparator();
        add(menu, QStringLiteral("Alles &markieren"), !text().isEmpty(), &QLineEdit::selectAll);
        menu.popup(e->globalPos());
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
            CallHandler(*this, OnChange, this);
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

namespace {

// The UTF-16 length of the first count characters of text: a character beyond
// the basic plane is two units, and never half of one is kept.
qsizetype LeadingUnits(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype characters = 0; end < text.size() && characters < count; ++characters)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return end;
}

qsizetype Characters(const QString& text) {
    return static_cast<qsizetype>(text.toUcs4().size());
}

} // namespace

bool TEdit::KeepWithinLimit() {
    if (FMaxLength == 0)
        return false;
    const QString text = LineEdit()->text();
    const qsizetype end = LeadingUnits(text, FMaxLength);
    if (end == text.size())
        return false;
    LineEdit()->setText(text.left(end)); // changes the text again, within the limit
    return true;
}

void TEdit::InsertFitting(const QString& text) {
    QLineEdit* line = LineEdit();
    QString fitting = text;
    if (FMaxLength > 0) {
        // Room for what replaces the selection, or goes in at the caret.
        const qsizetype kept = Characters(line->text()) - Characters(line->selectedText());
        const qsizetype room = std::max<qsizetype>(0, FMaxLength - kept);
        fitting = text.left(LeadingUnits(text, room));
    }
    // Nothing of it fits: the field refuses it and keeps its selection.
    if (fitting.isEmpty() && !text.isEmpty())
        return;
    line->insert(fitting);
}

void TEdit::Paste(QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!text.isEmpty() || LineEdit()->hasSelectedText())
        InsertFitting(text);
}

int TEdit::FontHeight() const {
    return Services().Fonts.TextHeight(QtFont()) + EdgeAllowance;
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
    QLineEdit* line = LineEdit();
    // A handler that locks the field takes the focus away, and with it Qt's
    // selection; the character still acts on the selection it was typed over.
    const QString textBefore = line->text();
    const int selectionStart = line->selectionStart();
    const int selectionLength = line->selectionLength();
    CallHandler(*this, OnKeyPress, this, key);
    if (key == 0)
        return false;
    if (selectionStart >= 0 && !line->hasSelectedText() && line->text() == textBefore)
        line->setSelection(selectionStart, selectionLength);
    // What a field does with a character it is given; other control codes do nothing.
    switch (key) {
    case 3:
        line->copy();
        break;
    case 8:
        line->backspace();
        break;
    case 22:
        Paste(QClipboard::Clipboard);
        break;
    case 24:
        line->cut();
        break;
    case 26:
        line->undo();
        break;
    default:
        if (key >= 32)
            InsertFitting(QString(QChar(static_cast<char16_t>(CodePage::toUnicode(key)))));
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
