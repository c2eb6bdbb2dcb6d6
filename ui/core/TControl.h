// SPDX-License-Identifier: GPL-3.0-or-later
// A visible component: its place in the parent tree, its bounds within the
// parent's client area, its caption, font and colour, and its Qt widget.
//
// The control holds the properties and the rules; its widget does the
// drawing and the input. A control destroys its child controls with it.
#pragma once

#include "ui/core/Events.h"
#include "ui/core/KeyRole.h"
#include "ui/core/Properties.h"
#include "ui/core/TComponent.h"
#include "ui/core/TFont.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class ControlHost;
class TForm;

class TControl : public TComponent {
public:
    ~TControl() override;

    TControl* Parent() const { return FParent; }
    virtual void SetParent(TControl* parent);
    // The child controls, in the order they were given this parent.
    const std::vector<TControl*>& Controls() const { return FControls; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Caption and Text are one property, as for every classic control.
    QString Caption() const { return GetText(); }
    void SetCaption(const QString& caption) { SetText(caption); }
    QString Text() const { return GetText(); }
    void SetText(const QString& text);

    const TFont& Font() const { return FFont; }
    // The Qt font its widget shows: its font as its services' fonts find it.
    QFont QtFont() const;
    // Gives the control a font of its own (ParentFont becomes false).
    void SetFont(const TFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    bool Enabled() const { return FEnabled; }
    // Does nothing when the control already has that state.
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int tabOrder) { FTabOrder = tabOrder; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }

    // True when the control and all its parents are visible and enabled.
    bool Showing() const;
    bool CanFocus() const { return FTabStop && Showing(); }

    // The top of the parent tree: the control itself when it has no parent.
    TControl* Root() const;
    // The form this control lies on, or the control itself when it is a form.
    TForm* ParentForm() const { return Root()->AsForm(); }
    virtual TForm* AsForm() { return nullptr; }

    // The first control of this tree, depth first in the order of Controls(),
    // for which matches is true; this control itself is not asked.
    TControl* FindControl(const std::function<bool(const TControl&)>& matches) const;

    TNotifyEvent OnClick;
    // Runs the click: the handler, or the control's own role for it.
    virtual void Click();

    // Scales the bounds by m/d, edge by edge, then a font of its own, then the children.
    virtual void ChangeScale(int m, int d);

    // The widget that shows the control, and the one its child controls go into.
    QWidget* Widget() const { return FWidget; }
    virtual QWidget* ClientWidget() const { return FWidget; }

    void SetName(const QString& name) override;

    // What the control is to the keyboard rules. A control answers for itself.
    virtual TKeyRole KeyRole() const { return TKeyRole::Window; }
    // Offers a character to the control. False when the control takes no
    // character, or its key press handler swallowed it.
    virtual bool KeyPress(Character key);
    // The character whose key clicks the control, or a null character.
    virtual QChar Accelerator() const { return {}; }
    // True when Escape clicks the control.
    virtual bool AnswersEscape() const { return false; }
    // The control's role for screen readers; NoRole leaves Qt's own role to its widget.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::NoRole; }

    // The control a widget shows, if any.
    static TControl* FromWidget(const QObject* widget);

    // Tells screen readers the control's name anew.
    void UpdateAccessibleName();

    // The properties a description may give every control.
    static const ClassInfo& Class();

protected:
    // The control takes ownership of its widget, a ControlWidget that shows this control.
    template <class Widget>
    TControl(TComponent* AOwner, Widget* widget) : TControl(AOwner, widget, widget) {}

    // The character after a single "&" of the caption, or a null character.
    QChar CaptionAccelerator() const { return FAccelerator; }

    virtual QString GetText() const { return FCaption; }
    // Stores a new text; only called when it differs from the current one.
    virtual void StoreText(const QString& text);
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    // The bounds the widget actually gets; a form maps its outer size to its client size.
    virtual void ApplyBounds();

    // What a screen reader calls the control: its caption without the accelerator mark.
    virtual QString AccessibleName() const;
    // Called on a control whose child control got new bounds.
    virtual void ChildBoundsChanged() {}
    // Called on the top control before a control of its tree is disabled,
    // hidden or destroyed: a focus inside that control has to go elsewhere.
    virtual void ReleaseFocusOf(TControl* /*control*/) {}

    bool FVisible = true;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

private:
    TControl(TComponent* AOwner, QWidget* widget, ControlHost* host);
    void ApplyFont(const TFont& font);
    void ApplyColors();

    QPointer<QWidget> FWidget;
    ControlHost* FHost;
    TControl* FParent = nullptr;
    std::vector<TControl*> FControls;
    QString FCaption;
    QChar FAccelerator;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FEnabled = true;
    int FTabOrder = 0;
    bool FTabStop = false;
};
