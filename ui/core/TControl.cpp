// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/TControl.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QApplication>

#include <algorithm>

namespace {

// Keeps a control's state in its own fields and pushes it to its Qt widget: bounds go through
// ApplyBounds, a font through ApplyFont, which also renews the palette and passes the font on to
// children that follow their parent's. Parent links are kept on both sides, so attaching,
// detaching and destroying a control also edit the parent's FControls. Before a control below the
// root is hidden, disabled or destroyed, the root is asked to release its focus, while the parent
// links still stand.
QChar AcceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        // Steps over the second half of a doubled mark: "A&&B&C" gives C, not B. A mark at the
        // very end gives a null character.
        ++i;
    }
    return {};
}

} // namespace

TControl* ControlHost::ControlOf(const QObject* object) {
    // A null pointer or an object that is no ControlHost gives nullptr, and so does a host whose
    // control is being destroyed.
    const auto* host = dynamic_cast<const ControlHost*>(object);
    return host ? host->FControl : nullptr;
}

TControl* TControl::FromWidget(const QObject* widget) {
    return ControlHost::ControlOf(widget);
}

TControl::TControl(TComponent* AOwner, QWidget* widget, ControlHost* host)
    : TComponent(AOwner), FWidget(widget), FHost(host) {
    FWidget->setAutoFillBackground(true);
    // Virtual calls stop at TControl during construction, so a derived FontChanged does not run
    // for this first font.
    ApplyFont(FFont);
    ApplyColors();
}

TControl::~TControl() {
    // Needs FParent, so it comes before the unlinking below.
    if (TControl* root = Root(); root != this)
        root->ReleaseFocusOf(this);
    // From here on the widget leads to no control.
    if (FWidget)
        FHost->FControl = nullptr;
    // Each child erases itself from this vector, which would invalidate a running iterator, so
    // back() is asked for anew.
    while (!FControls.empty())
        delete FControls.back(); // unlinks itself from FControls
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // FWidget is a QPointer: if Qt has already destroyed the widget, it is null and the delete
    // does nothing.
    delete FWidget.data();
}

void TControl::SetParent(TControl* parent) {
    if (parent == FParent)
        return;
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    if (!FParent) {
        FWidget->setParent(nullptr);
        return;
    }
    // Counted before the push_back, so the third child gets 2. A change of parent replaces any
    // earlier tab order.
    FTabOrder = static_cast<int>(FParent->FControls.size());
    FParent->FControls.push_back(this);
    FWidget->setParent(FParent->ClientWidget());
    if (FParentFont)
        ApplyFont(FParent->FFont);
    // The bounds count from the new parent's client area; this also tells that parent through
    // ChildBoundsChanged.
    ApplyBounds();
    // Qt hides a widget when its parent changes, so the stored visibility has to be applied again.
    FWidget->setVisible(FVisible);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Within Qt's largest widget size, so that an edge (Left + Width) always fits in an int.
    FLeft = std::clamp(left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FTop = std::clamp(top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Positions may be negative, but a negative size becomes 0.
    FWidth = std::clamp(width, 0, QWIDGETSIZE_MAX);
    FHeight = std::clamp(height, 0, QWIDGETSIZE_MAX);
    ApplyBounds();
}

void TControl::ApplyBounds() {
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    if (FParent)
        FParent->ChildBoundsChanged();
}

void TControl::ChangeScale(int m, int d) {
    using Graphics::MulDiv;
    const int left = MulDiv(FLeft, m, d);
    const int top = MulDiv(FTop, m, d);
    // The size is the distance between scaled edges, so touching controls still touch. At 4/3,
    // left 10 and width 10 give edges 13 and 27, width 14, and a neighbour at 20 moves to 27;
    // scaling the width alone would give 13 and leave a gap.
    SetBounds(left, top, MulDiv(FLeft + FWidth, m, d) - left, MulDiv(FTop + FHeight, m, d) - top);
    // A control with its parent's font gets the scaled one from the parent's ApplyFont; scaling it
    // here too would do it twice.
    if (!FParentFont) {
        TFont font = FFont;
        const int ppi = Services().PixelsPerInch;
        // Scales whole points, not pixels: Height -11 at 96 pixels per inch is 8 points, 5/4 of
        // that is 10, and the new Height is -13.
        font.SetSize(MulDiv(font.Size(ppi), m, d), ppi);
        ApplyFont(font);
    }
    for (TControl* child : FControls)
        child->ChangeScale(m, d);
}

void TControl::SetText(const QString& text) {
    // An equal text stops here, so TextChanged runs only for a real change.
    if (text == GetText())
        return;
    StoreText(text);
    FAccelerator = AcceleratorOf(text);
    // A caption can name the control's neighbours and its parent too. While a
    // description is read, the form names all its controls once at the end.
    if (!Loading())
        UpdateAccessibleName();
    if (FParent && !Loading()) {
        FParent->UpdateAccessibleName();
        for (TControl* sibling : FParent->FControls)
            sibling->UpdateAccessibleName();
    }
    TextChanged();
    FWidget->update();
}

void TControl::StoreText(const QString& text) {
    FCaption = text;
}

void TControl::SetFont(const TFont& font) {
    FParentFont = false;
    ApplyFont(font);
}

void TControl::SetParentFont(bool parentFont) {
    // True takes the parent's font at once, or in SetParent when there is no parent yet. False
    // keeps the current font as the control's own.
    FParentFont = parentFont;
    if (FParentFont && FParent)
        ApplyFont(FParent->FFont);
}

QFont TControl::QtFont() const {
    return FFont.ToQFont(Services().Fonts);
}

void TControl::ApplyFont(const TFont& font) {
    FFont = font;
    FWidget->setFont(QtFont());
    // The text colour is part of the font, so the palette has to follow it.
    ApplyColors();
    FontChanged();
    // A child with its own font stops the spread, for its whole subtree too.
    for (TControl* child : FControls) {
        if (child->FParentFont)
            child->ApplyFont(FFont);
    }
}

void TControl::SetColor(TColor color) {
    FColor = color;
    ApplyColors();
}

void TControl::ApplyColors() {
    const Graphics::ColorScheme& colors = Services().Colors;
    QPalette palette = colors.Palette();
    const QColor background = colors.Color(FColor);
    const QColor text = colors.Color(FFont.Color);
    // Disabled is left out, so its text keeps the colours of the scheme's palette.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    // The colour fills what the widget fills (a field's Base, a panel's
    // Window), disabled too: only the text turns grey.
    palette.setColor(QPalette::All, FWidget->backgroundRole(), background);
    FWidget->setPalette(palette);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    // Qt moves the focus by its own rules when it disables a focused widget, so the root has to
    // act first.
    if (!enabled && Root() != this)
        Root()->ReleaseFocusOf(this);
    FEnabled = enabled;
    FWidget->setEnabled(enabled);
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    if (!visible && Root() != this)
        Root()->ReleaseFocusOf(this);
    FVisible = visible;
    // Without a parent the widget would open as a window of its own; SetParent applies the stored
    // value later.
    if (FParent)
        FWidget->setVisible(visible);
}

bool TControl::Showing() const {
    // Reads the controls' own flags rather than Qt's widget state.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible || !c->FEnabled)
            return false;
    }
    return true;
}

TControl* TControl::Root() const {
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return const_cast<TControl*>(c);
}

TControl* TControl::FindControl(const std::function<bool(const TControl&)>& matches) const {
    for (TControl* child : FControls) {
        if (matches(*child))
            return child;
        if (TControl* found = child->FindControl(matches))
            return found;
    }
    return nullptr;
}

bool TControl::KeyPress(Character /*key*/) {
    return false;
}

void TControl::Click() {
    CallHandler(*this, OnClick, this);
}

void TControl::SetName(const QString& name) {
    TComponent::SetName(name);
    FWidget->setObjectName(name);
}

QString TControl::AccessibleName() const {
    return Graphics::StripAccelerator(GetText());
}

void TControl::UpdateAccessibleName() {
    FWidget->setAccessibleName(AccessibleName());
}

// Each row ties a property name to a setter, so a value from a description has the same side
// effects as a call in code. SetFont clears ParentFont, so when a description gives both a Font
// and a true ParentFont, the one applied last decides the font.
const ClassInfo& TControl::Class() {
    using namespace Properties;
    // Shared by every control; a class's own table lists only what it adds.
    static const ClassInfo info{"TControl",
                                nullptr,
                                {},
                                false,
                                {
                                    {"Left", Int(&TControl::SetLeft, SixteenBit)},
                                    {"Top", Int(&TControl::SetTop, SixteenBit)},
                                    {"Width", Int(&TControl::SetWidth, SixteenBit)},
                                    {"Height", Int(&TControl::SetHeight, SixteenBit)},
                                    {"Font", Properties::Font(&TControl::SetFont)},
                                    {"ParentFont", Bool(&TControl::SetParentFont)},
                                    {"Color", Properties::Color(&TControl::SetColor)},
                                    {"Enabled", Bool(&TControl::SetEnabled)},
                                    {"Visible", Bool(&TControl::SetVisible)},
                                    {"TabOrder", Int(&TControl::SetTabOrder)},
                                    {"TabStop", Bool(&TControl::SetTabStop)},
                                }};
    return info;
}
