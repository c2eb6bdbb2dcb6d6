// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TForm.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollArea>

// The top-level window of a form: reports the window system's moves, resizes and state changes.
class FormWindow final : public ControlWidget<QWidget, TForm> {
public:
    using ControlWidget::ControlWidget;
    bool alive = true;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (alive)
            control().WindowGeometryChanged();
    }
    // The window system's close (title bar, Alt+F4, window menu) is the form's close.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (alive)
            control().Close();
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (alive)
            control().WindowGeometryChanged();
    }
    // Back in its normal state, the window may need placing in the frame
    // the window system stated meanwhile.
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (alive && e->type() == QEvent::WindowStateChange)
            control().WindowGeometryChanged();
    }
};

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, new FormWindow(this)), FWindow(static_cast<FormWindow*>(Widget())),
      FScrollArea(new QScrollArea(FWindow)), FCanvas(new QWidget) {
    // Made once the form has its empty placement: making it may give the
    // window its native one (on Windows), whose first move comes to the form
    // at once, and must find no placement rather than an unmade one.
    FPlacement = Services().Placement(*FWindow);
    FVisible = false;
    SetTabStop(false);

    FScrollArea->setFrameShape(QFrame::NoFrame);
    FScrollArea->setWidgetResizable(true);
    FScrollArea->setFocusPolicy(Qt::NoFocus);
    FScrollArea->setWidget(FCanvas);
    FCanvas->setAutoFillBackground(true);
    FCanvas->setFocusPolicy(Qt::NoFocus);
    SetAutoScroll(true);
}

TForm::~TForm() {
    FWindow->alive = false;
    // The window goes first, as Qt takes down any window: it is unmapped at
    // once and its widgets are then deleted unseen, not one by one while it
    // still shows. The controls find their widgets gone.
    delete FWindow;
}
QWidget* TForm::ClientWidget() const {
    return FCanvas;
}

QString TForm::GetText() const {
    return FWindow->windowTitle();
}

void TForm::StoreText(const QString& text) {
    FWindow->setWindowTitle(text);
}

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

int TForm::ClientWidth() const {
    return FWindow->width();
}
int TForm::ClientHeight() const {
    return FWindow->height();
}

void TForm::ApplyBounds() {
    FPlacement->Place(QRect(FLeft, FTop, FWidth, FHeight));
    FScrollArea->setGeometry(FWindow->rect());
}

void TForm::SetPlacement(std::unique_ptr<FramePlacement> placement) {
    FPlacement = std::move(placement);
    ApplyBounds();
}

void TForm::WindowGeometryChanged() {
    FScrollArea->setGeometry(FWindow->rect());
    if (!FPlacement)
        return;
    if (const std::optional<QRect> outer = FPlacement->WindowMoved()) {
        FLeft = outer->left();
        FTop = outer->top();
        FWidth = outer->width();
        FHeight = outer->height();
    }
}

void TForm::ChildBoundsChanged() {
    UpdateScrollRange();
}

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
    if (visible)
        FPlacement->BeforeShow();
    FWindow->setVisible(visible);
}

void TForm::Close() {
    // Closing the main form ends the program; the window stays as it is until then.
    if (FCloseAction) {
        FCloseAction();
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

void TForm::Loaded() {
    ScaleToScreen();
    // Labels and headings name their neighbours once all stand in their places.
    UpdateAccessibleNames(this);
}

void TForm::ScaleToScreen() {
    if (!FScaled)
        return;
    using Graphics::MulDiv;
    const int ppi = Services().PixelsPerInch;
    if (ppi != FPixelsPerInch && MulDiv(8, ppi, 72) != 11) {
        TFont font = Font();
        font.Height = MulDiv(font.Height, ppi, FPixelsPerInch);
        SetFont(font);
    }
    const int measured = Services().Fonts.TextHeight(QtFont());
    if (measured == FTextHeight)
        return;
    for (TControl* child : Controls())
        child->ChangeScale(measured, FTextHeight);
}

TForm* TForm::FormOf(const QWidget* widget) {
    TControl* window = widget ? TControl::FromWidget(widget->window()) : nullptr;
    return window ? window->AsForm() : nullptr;
}

TControl* TForm::ControlOf(const QWidget* widget) const {
    for (; widget && widget != FWindow; widget = widget->parentWidget()) {
        if (TControl* c = TControl::FromWidget(widget); c && c != this)
            return c;
    }
    return nullptr;
}

void TForm::ReleaseFocusOf(TControl* control) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* widget = control->Widget();
    const bool holdsQtFocus = widget && focus && (focus == widget || widget->isAncestorOf(focus));
    bool holdsActive = false;
    for (const TControl* c = FActiveControl; c; c = c->Parent())
        holdsActive = holdsActive || c == control;
    // Qt would pass the focus on to the next widget; the window itself takes it instead.
    if (holdsQtFocus || holdsActive)
        SetActiveControl(nullptr);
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
    // A scrolling form brings the control that takes the focus into view.
    if (arrived && FAutoScroll)
        FScrollArea->ensureWidgetVisible(arrived->Widget(), 0, 0);
}

namespace {

void CollectTabStops(const TControl* parent, std::vector<TControl*>& list) {
    std::vector<TControl*> children = parent->Controls();
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    for (TControl* child : children) {
        if (child->TabStop())
            list.push_back(child);
        CollectTabStops(child, list);
    }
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

const ClassInfo& TForm::Class() {
    using namespace Properties;
    static const ClassInfo info{"TForm",
                                &TControl::Class(),
                                {},
                                true,
                                {
                                    {"Caption", String(&TControl::SetCaption)},
                                    {"Icon", Picture(&TForm::SetIcon)},
                                    {"PixelsPerInch", Int(&TForm::SetPixelsPerInch, Positive)},
                                    {"TextHeight", Int(&TForm::SetDesignTextHeight, Positive)},
                                    {"Scaled", Bool(&TForm::SetScaled)},
                                    {"AutoScroll", Bool(&TForm::SetAutoScroll)},
                                }};
    return info;
}
