// A visible component: its place in the parent tree, its bounds within the
// parent's client area, its caption, font and colour, and its Qt widget.
//
// The control holds the properties and the rules; its widget does the
// drawing and the input. A control destroys its child controls with it.
#pragma once

#include "ui/Events.h"
#include "ui/TComponent.h"
#include "ui/TFont.h"

#include <QPointer>
#include <QWidget>

#include <vector>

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

    // The form this control lies on, or the control itself when it is a form.
    TForm* ParentForm() const;

    TNotifyEvent OnClick;
    // Runs the click: the handler, or the control's own role for it.
    virtual void Click();

    // Scales the bounds by m/d, edge by edge, then a font of its own, then the children.
    virtual void ChangeScale(int m, int d);

    // The widget that shows the control, and the one its child controls go into.
    QWidget* Widget() const { return FWidget; }
    virtual QWidget* ClientWidget() const { return FWidget; }

    void SetName(const QString& name) override;

    // The character after a single "&" of the caption, or a null character.
    QChar Accelerator() const { return FAccelerator; }

    // The control a widget shows, if any.
    static TControl* FromWidget(const QWidget* widget);

    // Tells screen readers the control's name anew.
    void UpdateAccessibleName();

protected:
    // The control takes ownership of its widget.
    TControl(TComponent* AOwner, QWidget* widget);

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

    bool FVisible = true;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

private:
    void ApplyFont(const TFont& font);
    void ApplyColors();
    // Before this control is disabled or hidden: a focus inside it goes to the window itself.
    void ReleaseFocus();

    QPointer<QWidget> FWidget;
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
