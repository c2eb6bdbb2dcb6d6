// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TGroupBox.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QPainter>

namespace {

// Paints a captioned group frame and describes its control class, with Caption as a settable
// property. The constructor hands TControl a widget that keeps a pointer back to the control, and
// painting reads caption, colours and text height through it.
class GroupBoxWidget final : public ControlWidget<QWidget, TGroupBox> {
public:
    using ControlWidget::ControlWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int textHeight = control().Services().Fonts.TextHeight(font());
        // The frame's top edge runs through the middle of the caption line.
        QRect frame(0, textHeight / 2 - 1, width(), height() - (textHeight / 2 - 1));
        const Graphics::ColorScheme& colors = control().Services().Colors;
        const auto drawFrame = [&p, &colors](QRect r, TColor color) {
            p.setPen(colors.Color(color));
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen outlines one pixel beyond the rectangle's width and height, so both
            // shrink to stay inside r.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        };
        // With a text height of 13 the shadow's top edge lies at y 5 and the highlight's at 6; the
        // shadow, drawn last, wins where they cross.
        drawFrame(frame.adjusted(1, 1, 0, 0), clBtnHighlight);
        drawFrame(frame.adjusted(0, 0, -1, -1), clBtnShadow);

        const QString caption = control().Caption();
        if (caption.isEmpty())
            return;
        const QString shown = Graphics::StripAccelerator(caption);
        const QRect textRect(8, 0, Graphics::TextWidth(font(), shown), textHeight);
        // Clears the frame behind the caption, so it must follow the frame and precede the text.
        p.fillRect(textRect, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(textRect,
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   caption);
    }
};

} // namespace

// The widget is created before the TControl base is constructed, so its constructor may only store
// the pointer.
TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner, new GroupBoxWidget(this)) {
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 185, 105);
}

const ClassInfo& TGroupBox::Class() {
    using namespace Properties;
    static const ClassInfo info{"TGroupBox",
                                &TControl::Class(),
                                Create<TGroupBox>,
                                true,
                                {
                                    {"Caption", String(&TControl::SetCaption)},
                                }};
    return info;
}
