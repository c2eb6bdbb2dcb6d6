// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TBitBtn.h"

#include "ui/controls/ButtonWidget.h"
#include "ui/controls/TForm.h"
#include "ui/core/Services.h"

#include <QPainter>
#include <QStyle>

namespace {

// SetKind copies a row into the button. bkCustom has no row, so choosing it leaves caption,
// picture and cancel role as they were.
struct KindEntry {
    TBitBtnKind kind;
    const char16_t* caption;
    const char* picture;
};

// The German captions and the pictures of the stock kinds.
constexpr KindEntry Kinds[] = {
    {bkClose, u"S&chließen", ":/res/close.xpm"},
    {bkCancel, u"Abbrechen", ":/res/cancel.xpm"},
    {bkRetry, u"&Wiederholen", ":/res/retry.xpm"},
};

} // namespace

// Stays outside the unnamed namespace because TBitBtn's friend declaration names a class at global
// scope; inside, it would be another class without access to the glyphs.
class BitBtnWidget final : public ButtonWidget {
public:
    explicit BitBtnWidget(TBitBtn* button) : ButtonWidget(button) {}

protected:
    // The cast holds because only TBitBtn's constructor creates this widget, passing itself.
    const TBitBtn& button() const { return static_cast<const TBitBtn&>(control()); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintRim(p);
        QStyleOptionButton option = faceOption();
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

        const QImage& glyph = isEnabled() ? button().FGlyph : button().FDisabledGlyph;
        // The text is measured without its accelerator mark, which takes no room on the face;
        // drawItemText below gets the full caption, so it can underline the letter.
        const QString shown = Graphics::StripAccelerator(button().Caption());
        const int textWidth = Graphics::TextWidth(font(), shown);
        const int glyphWidth = glyph.isNull() ? 0 : glyph.width();
        const int gap = glyph.isNull() || shown.isEmpty() ? 0 : TBitBtn::Spacing;
        const int total = glyphWidth + gap + textWidth;
        // A pressed button's face moves one pixel down and right.
        const int shift = isDown() ? 1 : 0;
        // With a width of 75, an 18 pixel glyph and 40 pixels of text, total is 62 and x is 6, or
        // 7 while pressed; the text then starts 22 pixels further right.
        int x = (width() - total) / 2 + shift;
        if (!glyph.isNull()) {
            p.drawImage(x, (height() - glyph.height()) / 2 + shift, glyph);
            x += glyphWidth + gap;
        }
        const int textHeight = button().Services().Fonts.TextHeight(font());
        const QRect textRect(x, (height() - textHeight) / 2 + shift, textWidth + 1, textHeight);
        option.rect = textRect;
        option.text = button().Caption();
        style()->drawItemText(&p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              palette(), isEnabled(), option.text, QPalette::ButtonText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The first option's rect now holds only the caption's, so the focus rectangle needs a
            // fresh option that covers the face.
            const QStyleOptionButton whole = faceOption();
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &whole, this);
            focus.backgroundColor = palette().color(QPalette::Button);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
};

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner, new BitBtnWidget(this)) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
    FKind = kind;
    for (const KindEntry& entry : Kinds) {
        if (entry.kind != kind)
            continue;
        SetCaption(QString::fromUtf16(entry.caption));
        SetPicture(Graphics::ReadPicture(QString::fromLatin1(entry.picture)));
        // Every kind with a row sets this, so changing from bkCancel to bkRetry also takes Escape
        // away from the button.
        SetCancel(kind == bkCancel);
    }
}

void TBitBtn::SetPicture(const QImage& picture) {
    FPicture = picture;
    FGlyph = Graphics::TransparentGlyph(picture);
    // Both glyphs are made here, once per picture, so that painting only has to choose one. An
    // empty glyph gives an empty disabled one.
    FDisabledGlyph =
        FGlyph.isNull() ? QImage() : Graphics::DisabledGlyph(FGlyph, Services().Colors);
    Widget()->update();
}

void TBitBtn::Click() {
    // A close button's role is the whole of its click: no handler runs.
    if (FKind == bkClose) {
        if (TForm* form = ParentForm())
            form->Close();
        // Returns even when the button has no form, so OnClick stays silent then too.
        return;
    }
    TButton::Click();
}

namespace {

constexpr Properties::EnumName<TBitBtnKind> BitBtnKinds[] = {
    {bkCustom, "bkCustom"},
    {bkClose, "bkClose"},
    {bkCancel, "bkCancel"},
    {bkRetry, "bkRetry"},
};

} // namespace

// Kind comes first in this table, so a Caption of the description wins over the kind's.
const ClassInfo& TBitBtn::Class() {
    using namespace Properties;
    // Built on the first call, which also builds TButton's entry, so the order in which source
    // files initialise their statics doesn't matter.
    static const ClassInfo info{"TBitBtn",
                                &TButton::Class(),
                                Create<TBitBtn>,
                                false,
                                {
                                    {"Kind", Enum(&TBitBtn::SetKind, BitBtnKinds)},
                                }};
    return info;
}
