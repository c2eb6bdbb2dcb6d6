#include "ui/TForm.h"

#include "ui/AccessibleRoles.h"
#include "ui/DescriptionReader.h"
#include "ui/KeyRouter.h"
#include "ui/TApplication.h"
#include "ui/TButton.h"
#include "ui/TScreen.h"
#include "ui/X11Desktop.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

// The top-level window of a form: reports the window system's moves and resizes.
class FormWindow final : public QWidget {
public:
    TForm* form = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (form)
            form->WindowGeometryChanged();
    }
    // The window system's close (title bar, Alt+F4, window menu) is the form's close.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (form)
            form->Close();
    }
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override {
        if (form && type == "xcb_generic_event_t") {
            if (const auto frame = X11Desktop::FrameExtentsChanged(message, windowHandle()))
                form->FrameChanged(*frame);
        }
        return QWidget::nativeEvent(type, message, result);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (form)
            form->WindowGeometryChanged();
    }
};

namespace {

// The classic sizeable frame: 4 pixels round, and a 19-pixel title bar above.
constexpr QMargins ClassicFrame(4, 23, 4, 4);

} // namespace

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, new FormWindow), FWindow(static_cast<FormWindow*>(Widget())),
      FScrollArea(new QScrollArea(FWindow)), FCanvas(new QWidget), FFrame(ClassicFrame) {
    FVisible = false;
    SetTabStop(false);
    FWindow->form = this;
    FWindow->setAttribute(Qt::WA_DeleteOnClose, false);

    FScrollArea->setStyle(Graphics::ClassicStyle());
    FScrollArea->horizontalScrollBar()->setStyle(Graphics::ClassicStyle());
    FScrollArea->verticalScrollBar()->setStyle(Graphics::ClassicStyle());
    FScrollArea->setFrameShape(QFrame::NoFrame);
    FScrollArea->setWidgetResizable(true);
    FScrollArea->setFocusPolicy(Qt::NoFocus);
    FScrollArea->setWidget(FCanvas);
    FCanvas->setAutoFillBackground(true);
    FCanvas->setFocusPolicy(Qt::NoFocus);
    SetAutoScroll(true);
    KeyRouter::Install();
    AccessibleRoles::Install();
}

TForm::~TForm() {
    FWindow->form = nullptr;
}

QWidget* TForm::ClientWidget() const { return FCanvas; }

QString TForm::GetText() const { return FWindow->windowTitle(); }

void TForm::StoreText(const QString& text) { FWindow->setWindowTitle(text); }

void TForm::SetIcon(const QIcon& icon) {
    FIcon = icon;
    FWindow->setWindowIcon(icon);
}

void TForm::SetAutoScroll(bool v) {
    FAutoScroll = v;
    const Qt::ScrollBarPolicy policy = v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    FScrollArea->setHorizontalScrollBarPolicy(policy);
    FScrollArea->setVerticalScrollBarPolicy(policy);
    UpdateScrollRange();
}

int TForm::ClientWidth() const { return FWindow->width(); }
int TForm::ClientHeight() const { return FWindow->height(); }

void TForm::ApplyBounds() {
    // The client rectangle, worked out from our own idea of the frame: Qt's
    // may lag behind the window manager's just after mapping.
    const QMargins frame = FrameMargins();
    FApplyingBounds = true;
    FWindow->setGeometry(FLeft + frame.left(), FTop + frame.top(),
                         std::max(0, FWidth - frame.left() - frame.right()),
                         std::max(0, FHeight - frame.top() - frame.bottom()));
    FScrollArea->setGeometry(FWindow->rect());
    FApplyingBounds = false;
}

namespace {

bool NormalState(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void TForm::FrameChanged(const QMargins& frame) {
    const bool first = FFramePending;
    FFramePending = false;
    if (frame == FFrame)
        return;
    FFrame = frame;
    // The first frame after showing decides where the client area goes, so
    // that the outer place and size are the form's. Later changes
    // (maximizing, say) are the window manager's own business.
    if (first && NormalState(FWindow))
        ApplyBounds();
}

void TForm::WindowGeometryChanged() {
    FScrollArea->setGeometry(FWindow->rect());
    // Until the window manager has stated its frame, the geometry Qt reports
    // is not yet where the window will stand.
    if (FApplyingBounds || FFramePending || !FWindow->isVisible() || !NormalState(FWindow))
        return;
    const QMargins frame = FrameMargins();
    const QRect client = FWindow->geometry();
    FLeft = client.left() - frame.left();
    FTop = client.top() - frame.top();
    FWidth = client.width() + frame.left() + frame.right();
    FHeight = client.height() + frame.top() + frame.bottom();
}

void TForm::ChildBoundsChanged() { UpdateScrollRange(); }

void TForm::UpdateScrollRange() {
    int right = 0;
    int bottom = 0;
    if (FAutoScroll) {
        for (const TControl* c : Controls()) {
            if (!c->Visible())
                continue;
            right = std::max(right, c->Left() + c->Width());
            bottom = std::max(bottom, c->Top() + c->Height());
        }
    }
    FCanvas->setMinimumSize(right, bottom);
}

void TForm::SetVisible(bool visible) {
    FVisible = visible;
    if (visible && !FWindow->isVisible()) {
        // Ask for the frame before the window is mapped, so that it seldom
        // has to change its size once it shows.
        FWindow->winId();
        FFramePending = X11Desktop::Available();
        X11Desktop::RequestFrameExtents(FWindow->windowHandle());
    }
    FWindow->setVisible(visible);
}

void TForm::Close() {
    // Closing the main form ends the program; the window stays as it is until then.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    FVisible = false;
    FWindow->hide();
}

namespace {

void UpdateAccessibleNames(TControl* control) {
    control->UpdateAccessibleName();
    for (TControl* child : control->Controls())
        UpdateAccessibleNames(child);
}

} // namespace

void TForm::ReadDescription(const QString& resourcePath, const FormBindings& bindings) {
    ::ReadDescription(*this, resourcePath, bindings);
    ScaleToScreen();
    // Labels and headings name their neighbours once all stand in their places.
    UpdateAccessibleNames(this);
}

void TForm::ScaleToScreen() {
    if (!FScaled)
        return;
    using Graphics::MulDiv;
    const int ppi = TScreen::PixelsPerInch();
    if (ppi != FPixelsPerInch && MulDiv(8, ppi, 72) != 11) {
        TFont font = Font();
        font.Height = MulDiv(font.Height, ppi, FPixelsPerInch);
        SetFont(font);
    }
    const int measured = Graphics::TextHeight(Font().ToQFont());
    if (measured == FTextHeight)
        return;
    for (TControl* child : Controls())
        child->ChangeScale(measured, FTextHeight);
}

TForm* TForm::FormOf(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const auto* window = dynamic_cast<const FormWindow*>(widget->window());
    return window ? window->form : nullptr;
}

TControl* TForm::ControlOf(const QWidget* widget) const {
    for (; widget && widget != FWindow; widget = widget->parentWidget()) {
        if (TControl* c = TControl::FromWidget(widget); c && c != this)
            return c;
    }
    return nullptr;
}

void TForm::SetActiveControl(TControl* control) {
    if (control && (!control->CanFocus() || control->ParentForm() != this))
        return;
    FActiveControl = control;
    // An inactive window keeps this as the focus it gives back when it is activated.
    (control ? control->Widget() : FWindow)->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusArrived(const QWidget* widget, Qt::FocusReason reason) {
    TControl* arrived = ControlOf(widget);
    if (reason == Qt::ActiveWindowFocusReason) {
        // Becoming active gives the focus back to the control that had it, or,
        // when none had, to the first tab stop that can take it.
        TControl* target = FActiveControl && FActiveControl->CanFocus()
                               ? FActiveControl
                               : FindNextControl(nullptr, true);
        if (target != arrived) {
            SetActiveControl(target);
            return;
        }
    }
    FActiveControl = arrived;
}

namespace {

void CollectTabStops(const TControl* parent, std::vector<TControl*>& list) {
    std::vector<TControl*> children = parent->Controls();
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* child : children) {
        if (child->TabStop())
            list.push_back(child);
        CollectTabStops(child, list);
    }
}

template <class Visit> TButton* FindButton(const TControl* parent, const Visit& matches) {
    for (TControl* child : parent->Controls()) {
        auto* button = dynamic_cast<TButton*>(child);
        if (button && button->Showing() && matches(*button))
            return button;
        if (TButton* found = FindButton(child, matches))
            return found;
    }
    return nullptr;
}

} // namespace

std::vector<TControl*> TForm::TabOrderList() const {
    std::vector<TControl*> list;
    CollectTabStops(this, list);
    return list;
}

TControl* TForm::FindNextControl(TControl* current, bool forward) const {
    const std::vector<TControl*> list = TabOrderList();
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    if (n == 0)
        return nullptr;
    const auto at = std::find(list.begin(), list.end(), current);
    // From nothing, forwards starts at the first and backwards at the last.
    std::ptrdiff_t i = at == list.end() ? (forward ? -1 : n) : at - list.begin();
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        i = ((forward ? i + 1 : i - 1) % n + n) % n;
        if (list[i] != current && list[i]->CanFocus())
            return list[i];
    }
    return nullptr;
}

TButton* TForm::CancelButton() const {
    return FindButton(this, [](const TButton& b) { return b.Cancel(); });
}

TButton* TForm::FindAccelerator(Character c) const {
    const QChar wanted = QChar(static_cast<char16_t>(CodePage::toUnicode(c))).toUpper();
    return FindButton(this, [wanted](const TButton& b) {
        return !b.Accelerator().isNull() && b.Accelerator().toUpper() == wanted;
    });
}
