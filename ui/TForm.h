// A window built from its description: the controls, their places and
// handlers, scaled once to the screen's density, with scroll bars while the
// client area is smaller than the controls.
//
// Left, Top, Width and Height are the window's outer place and size, frame
// included; the controls are placed in the client area.
#pragma once

#include "ui/TControl.h"

#include <QIcon>

class QScrollArea;
class FormWindow;
class TButton;
struct FormBindings;

class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon);

    // The density and the text height of the window font that the description was made at.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int v) { FPixelsPerInch = v; }
    int DesignTextHeight() const { return FTextHeight; }
    void SetDesignTextHeight(int v) { FTextHeight = v; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool v) { FScaled = v; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool v) { FKeyPreview = v; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool v);

    int ClientWidth() const;
    int ClientHeight() const;
    // The outer frame the window system puts round the client area: the
    // classic frame until the window manager states its own.
    QMargins FrameMargins() const { return FFrame; }

    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    // Closes the window. Nothing asks, nothing can refuse.
    void Close();

    QWidget* ClientWidget() const override;
    QScrollArea* ScrollArea() const { return FScrollArea; }

    // The control that has, or had last, the focus; nullptr: the window itself.
    TControl* ActiveControl() const { return FActiveControl; }
    // Moves the focus to a control that can take it, or to the window itself.
    void SetActiveControl(TControl* control);
    // The tab stops in TabOrder, depth first through the containers.
    std::vector<TControl*> TabOrderList() const;
    // The next tab stop after current (or from the start, for nullptr) that can take the focus.
    TControl* FindNextControl(TControl* current, bool forward) const;
    // The button that Escape clicks, if one can be clicked.
    TButton* CancelButton() const;
    // The button whose caption marks this character as its accelerator, if one can be clicked.
    TButton* FindAccelerator(Character c) const;

    // The form a widget lies on, if any.
    static TForm* FormOf(const QWidget* widget);
    // The control a widget of this form belongs to; nullptr for the window itself.
    TControl* ControlOf(const QWidget* widget) const;
    // Keeps ActiveControl in step with the window system's focus.
    void FocusArrived(const QWidget* widget, Qt::FocusReason reason);

protected:
    // Reads the description into this form: throws DescriptionError, and then
    // no control of the description is left on the form.
    void ReadDescription(const QString& resourcePath, const FormBindings& bindings);

    QString GetText() const override;
    void StoreText(const QString& text) override;
    void ApplyBounds() override;
    void ChildBoundsChanged() override;

private:
    friend class FormWindow;
    void ScaleToScreen();
    void UpdateScrollRange();
    // The window system moved or resized the window.
    void WindowGeometryChanged();
    // The window manager put another frame round the window.
    void FrameChanged(const QMargins& frame);

    TControl* FActiveControl = nullptr;
    FormWindow* FWindow;
    QScrollArea* FScrollArea;
    QWidget* FCanvas;
    QIcon FIcon;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FScaled = true;
    bool FKeyPreview = false;
    bool FAutoScroll = true;
    bool FApplyingBounds = false;
    QMargins FFrame;
    bool FFramePending = false;
};
