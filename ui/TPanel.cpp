/*
 * Paints a raised edge and the caption, which the widget reads from its control at each paint, and
 * finds a screen-reader name for a panel without one.
 */
#include "ui/TPanel.h"

#include "ui/TStaticText.h"

#include <QPainter>

namespace {

class PanelWidget final : public QWidget {
public:
    const TPanel* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width();
        const int h = height();
        p.setPen(Graphics::ToQColor(clBtnHighlight));
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        // Drawn after the highlight, so the shadow takes the two corners they share, top right and
        // bottom left.
        p.setPen(Graphics::ToQColor(clBtnShadow));
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
        const QString caption = panel->Caption();
        if (!caption.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect().adjusted(1, 1, -1, -1),
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
        }
    }
};

} // namespace

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner, new PanelWidget) {
    // Painting uses this pointer unchecked, so it is set before the widget can show.
    static_cast<PanelWidget*>(Widget())->panel = this;
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 185, 41);
}

QString TPanel::AccessibleName() const {
    const QString own = TControl::AccessibleName();
    if (!own.isEmpty())
        return own;
    const TControl* heading = nullptr;
    for (const TControl* c : Controls()) {
        // Looks at direct children only; the strict comparison keeps the earlier of equally high
        // headings, so tops 20, 8, 8 give the second.
        if (dynamic_cast<const TStaticText*>(c) && (!heading || c->Top() < heading->Top()))
            heading = c;
    }
    return heading ? Graphics::StripAccelerator(heading->Caption()) : QString();
}
