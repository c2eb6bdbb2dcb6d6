#include "ui/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Eight border heights round the text line: the sunken edge and the margins.
constexpr int EdgeAllowance = 8;

// The longest text a field without a limit takes.
constexpr int NoLimit = 32767;

class EditWidget final : public QLineEdit {
public:
    TEdit* edit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // A character goes through the control's key press first; editing
        // keys without a character (arrows, Delete, Home) belong to the field.
        const QString text = e->text();
        if (text.isEmpty() || e->key() == Qt::Key_Delete) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        for (char byte : CodePage::fromQString(text))
            edit->KeyPress(static_cast<Character>(byte));
    }
};

} // namespace

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner, new EditWidget) {
    static_cast<EditWidget*>(Widget())->edit = this;
    SetColor(clWindow);
    SetTabStop(true);
    Widget()->setFocusPolicy(Qt::StrongFocus);
    LineEdit()->setMaxLength(NoLimit);
    QObject::connect(LineEdit(), &QLineEdit::textChanged, LineEdit(), [this] {
        UpdateAccessibleName();
        CallHandler(OnChange, this);
    });
    SetBounds(0, 0, 121, FontHeight());
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }

QString TEdit::GetText() const { return LineEdit()->text(); }

void TEdit::StoreText(const QString& text) { LineEdit()->setText(text); }

void TEdit::SetMaxLength(int maxLength) {
    FMaxLength = std::max(0, maxLength);
    LineEdit()->setMaxLength(FMaxLength == 0 ? NoLimit : FMaxLength);
}

int TEdit::FontHeight() const { return Graphics::TextHeight(Font().ToQFont()) + EdgeAllowance; }

void TEdit::SetBounds(int left, int top, int width, int /*height*/) {
    TControl::SetBounds(left, top, width, FontHeight());
}

void TEdit::FontChanged() { SetBounds(Left(), Top(), Width(), FontHeight()); }

void TEdit::Loaded() {
    // The limit is applied whenever the field is created, whatever came before.
    SetMaxLength(FMaxLength);
}

void TEdit::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    SetBounds(Left(), Top(), Width(), FontHeight());
}

bool TEdit::KeyPress(Character key) {
    CallHandler(OnKeyPress, this, key);
    if (key == 0)
        return false;
    QLineEdit* line = LineEdit();
    if (key == 8) {
        line->backspace();
    } else {
        line->insert(QString(QChar(static_cast<char16_t>(CodePage::toUnicode(key)))));
    }
    return true;
}
