// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/TButton.h"

#include "ui/controls/ButtonWidget.h"
#include "ui/core/Services.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ButtonWidget::ButtonWidget(TButton* button) : ControlWidget(button) {
    setAutoDefault(false);
    setDefault(false);
    // Tab and the arrows are the keyboard rules' business, and a click gives
    // the focus only with the left button: Qt's focus on any click is off.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] { control().Click(); });
}

void ButtonWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(e);
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    QPushButton::mouseReleaseEvent(e);
}

QStyleOptionButton ButtonWidget::faceOption() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is ours: it never becomes the Qt button's text, so Qt
    // registers no mnemonic shortcut of its own for it.
    option.text = control().Caption();
    // The focused button is the active one and wears the default frame: the
    // face one pixel in, inside a dark rim (paintRim).
    if (hasFocus()) {
        option.features |= QStyleOptionButton::DefaultButton;
        option.rect.adjust(1, 1, -1, -1);
    }
    return option;
}

void ButtonWidget::paintRim(QPainter& p) const {
    if (!hasFocus())
        return;
    p.setPen(control().Services().Colors.Color(cl3DDkShadow));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRim(p);
    const QStyleOptionButton option = faceOption();
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
}

TButton::TButton(TComponent* AOwner) : TButton(AOwner, new ButtonWidget(this)) {}

TButton::TButton(TComponent* AOwner, ButtonWidget* widget) : TControl(AOwner, widget) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Button() const {
    return static_cast<QPushButton*>(Widget());
}

const ClassInfo& TButton::Class() {
    using namespace Properties;
    static const ClassInfo info{"TButton",
                                &TControl::Class(),
                                Create<TButton>,
                                false,
                                {
                                    {"Caption", String(&TControl::SetCaption)},
                                    {"Cancel", Bool(&TButton::SetCancel)},
                                    {"OnClick", EventBinding(&TControl::OnClick)},
                                }};
    return info;
}
