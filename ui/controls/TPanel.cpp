// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TPanel.h"

#include "ui/core/ControlWidget.h"
#include "ui/core/Services.h"

#include <QPainter>

namespace {

class PanelWidget final : public ControlWidget<QWidget, TPanel> {
public:
    using ControlWidget::ControlWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width();
        const int h = height();
        const Graphics::ColorScheme& colors = control().Services().Colors;
        // The highlight goes first: the shadow lines drawn later also take the top right and
        // bottom left corner pixels, which both pairs share. The far edges lie at w - 1 and h - 1,
        // so a panel of 185 by 41 has them at 184 and 40.
        p.setPen(colors.Color(clBtnHighlight));
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(colors.Color(clBtnShadow));
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
        const QString caption = control().Caption();
        if (!caption.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect().adjusted(1, 1, -1, -1),
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
        }
    }
};

} // namespace

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner, new PanelWidget(this)) {
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 185, 41);
}

QString TPanel::AccessibleName() const {
    const QString own = TControl::AccessibleName();
    if (!own.isEmpty())
        return own;
    const TControl* heading = nullptr;
    // Looks through Controls() without descending into containers. The strict comparison keeps the
    // earlier control on a tie: static texts with Top 20, 8 and 8 yield the second.
    for (const TControl* c : Controls()) {
        if (c->AccessibleRole() == QAccessible::StaticText &&
            (!heading || c->Top() < heading->Top()))
            heading = c;
    }
    // Without a static text among the controls the name stays empty. The accelerator marker is
    // stripped so that it does not end up in the name.
    return heading ? Graphics::StripAccelerator(heading->Caption()) : QString();
}

const ClassInfo& TPanel::Class() {
    using namespace Properties;
    static const ClassInfo info{"TPanel",
                                &TControl::Class(),
                                Create<TPanel>,
                                true,
                                {
                                    {"Caption", String(&TControl::SetCaption)},
                                }};
    return info;
}
