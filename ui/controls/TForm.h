// SPDX-License-Identifier: GPL-3.0-or-later
// A window: the controls of its description, their places and handlers,
// scaled once to the screen's density when the description has been read,
// with scroll bars while the client area is smaller than the controls, and
// the focus rules of a dialog.
//
// Left, Top, Width and Height are the window's outer place and size, frame
// included; the controls are placed in the client area. Where the frame
// goes is the business of the form's FramePlacement.
#pragma once

#include "ui/core/FramePlacement.h"
#include "ui/core/TControl.h"

#include <QIcon>

#include <functional>
#include <memory>

class QScrollArea;
class FormWindow;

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
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool v);

    int ClientWidth() const;
    int ClientHeight() const;
    // The outer frame the window system puts round the client area.
    QMargins FrameMargins() const { return FPlacement->Frame(); }
    // Gives the window another way to find its frame, and places it by it.
    void SetPlacement(std::unique_ptr<FramePlacement> placement);

    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    // Closes the window. Nothing asks, nothing can refuse.
    void Close();
    // What closing does instead of hiding the window: the application sets
    // it on its main form, whose close ends the program.
    void SetCloseAction(std::function<void()> action) { FCloseAction = std::move(action); }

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

    // The form a widget lies on, if any.
    static TForm* FormOf(const QWidget* widget);
    // The control a widget of this form belongs to; nullptr for the window itself.
    TControl* ControlOf(const QWidget* widget) const;
    // Keeps ActiveControl in step with the window system's focus.
    void FocusArrived(const QWidget* widget, Qt::FocusReason reason);

    TForm* AsForm() override { return this; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }
    // Once the description is read: scaled to the screen, and every control named for screen
    // readers.
    void Loaded() override;

    static const ClassInfo& Class();

protected:
    QString GetText() const override;
    void StoreText(const QString& text) override;
    void ApplyBounds() override;
    void ChildBoundsChanged() override;
    void ReleaseFocusOf(TControl* control) override;

private:
    friend class FormWindow;
    void ScaleToScreen();
    void UpdateScrollRange();
    // The window system moved or resized the window.
    void WindowGeometryChanged();

    TControl* FActiveControl = nullptr;
    FormWindow* FWindow;
    QScrollArea* FScrollArea;
    QWidget* FCanvas;
    std::unique_ptr<FramePlacement> FPlacement;
    std::function<void()> FCloseAction;
    QIcon FIcon;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FScaled = true;
    bool FAutoScroll = true;
};
