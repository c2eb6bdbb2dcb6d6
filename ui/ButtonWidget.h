// The Qt widget behind a TButton: Qt's press and release handling, our face.
#pragma once

#include <QPushButton>
#include <QStyleOptionButton>

class TButton;

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(TButton* button);

protected:
    void paintEvent(QPaintEvent*) override;
    QStyleOptionButton faceOption() const;
    TButton* button() const { return button_; }

private:
    TButton* button_;
};
