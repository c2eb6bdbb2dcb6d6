// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line text that sizes itself to its caption in its own font: the text's
// width plus four border widths by its height plus four, its left and top kept.
#pragma once

#include "ui/core/TControl.h"

class TStaticText : public TControl {
public:
    explicit TStaticText(TComponent* AOwner);

    void Loaded() override;
    void ChangeScale(int m, int d) override;
    // The size the caption needs.
    QSize CaptionSize() const;

    QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }

    static const ClassInfo& Class();

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustSize();
};
