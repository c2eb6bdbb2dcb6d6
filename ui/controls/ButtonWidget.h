// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget behind a TButton: Qt's press and release handling, our face.
#pragma once

#include "ui/core/ControlWidget.h"

#include <QPushButton>
#include <QStyleOptionButton>

class QPainter;
class TButton;

class ButtonWidget : public ControlWidget<QPushButton, TButton> {
public:
    explicit ButtonWidget(TButton* button);

protected:
    void paintEvent(QPaintEvent*) override;
    // Only the left button presses a button and gives it the focus.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The face within the button, and the dark rim round it that the
    // focused button wears.
    QStyleOptionButton faceOption() const;
    void paintRim(QPainter& p) const;
};
