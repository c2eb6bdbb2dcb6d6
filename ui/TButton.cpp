#include "ui/TButton.h"

#include "ui/ButtonWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ButtonWidget::ButtonWidget(TButton* button) : button_(button) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { button_->Click(); });
}

QStyleOptionButton ButtonWidget::faceOption() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is ours: it never becomes the Qt button's text, so Qt
    // registers no mnemonic shortcut of its own for it.
    option.text = button_->Caption();
    // The focused button is the active one and wears the default frame.
    if (hasFocus())
        option.features |= QStyleOptionButton::DefaultButton;
    return option;
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QStyleOptionButton option = faceOption();
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
}

TButton::TButton(TComponent* AOwner) : TButton(AOwner, nullptr) {}

TButton::TButton(TComponent* AOwner, QPushButton* widget)
    : TControl(AOwner, widget ? widget : new ButtonWidget(this)) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(Widget()); }
