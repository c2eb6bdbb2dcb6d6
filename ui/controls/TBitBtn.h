// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with an 18 by 18 picture left of its caption, picture and
// caption 4 pixels apart and centred together. Its kind gives its caption,
// picture and role from the layer's own German table.
#pragma once

#include "ui/controls/TButton.h"

#include <QImage>

enum TBitBtnKind { bkCustom, bkClose, bkCancel, bkRetry };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);

    // The picture as shown: its background colour made transparent.
    const QImage& Glyph() const { return FGlyph; }
    // The original picture, background included.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);

    // A close button closes its form; the others run their handler.
    void Click() override;

    static const ClassInfo& Class();

    static constexpr int Spacing = 4;

private:
    TBitBtnKind FKind = bkCustom;
    QImage FPicture;
    QImage FGlyph;
    QImage FDisabledGlyph;
    friend class BitBtnWidget;
};
