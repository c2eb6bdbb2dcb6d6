// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TStaticText.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QPainter>

namespace {

// The classic border width and height of one pixel, four of each round the text.
constexpr int BorderAllowance = 4;

class StaticTextWidget final : public ControlWidget<QWidget, TStaticText> {
public:
    using ControlWidget::ControlWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   control().Caption());
    }
};

} // namespace

TStaticText::TStaticText(TComponent* AOwner) : TControl(AOwner, new StaticTextWidget(this)) {
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 65, 17);
}

QSize TStaticText::CaptionSize() const {
    const QFont font = QtFont();
    return {Graphics::TextWidth(font, Graphics::StripAccelerator(Caption())) + BorderAllowance,
            Services().Fonts.TextHeight(font) + BorderAllowance};
}

void TStaticText::AdjustSize() {
    const QSize size = CaptionSize();
    SetBounds(Left(), Top(), size.width(), size.height());
}

void TStaticText::Loaded() {
    AdjustSize();
}

void TStaticText::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    AdjustSize();
}

// While a description is read, the size waits for Loaded: the caption and the
// font come one after the other, and only the last pair counts.
void TStaticText::TextChanged() {
    if (!Loading())
        AdjustSize();
}

void TStaticText::FontChanged() {
    if (!Loading())
        AdjustSize();
}

const ClassInfo& TStaticText::Class() {
    using namespace Properties;
    static const ClassInfo info{"TStaticText",
                                &TControl::Class(),
                                Create<TStaticText>,
                                false,
                                {
                                    {"Caption", String(&TControl::SetCaption)},
                                }};
    return info;
}
