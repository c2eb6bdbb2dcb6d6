// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window written in plain Qt Widgets, for the desktop benchmark
// to hold the real program against: the same controls in the same places, with
// the same captions, fonts, colours, pictures, icons and tab order, but no
// component layer and no description read at run time. The places, captions
// and fonts come from the description itself at build time (Unit1Layout.h),
// the pictures are the program's own XPM files, compiled in as C arrays.
//
// It behaves as the window does where that costs at start-up: the focus on
// "Cäsar-Chiffre", Escape clicks "Abbrechen", the field takes one capital
// letter and locks, the close button and the window manager's close end the
// program with exit code 0.
#include "StockFrame.h"
#include "Unit1Layout.h"

#include <QApplication>
#include <QBitmap>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleFactory>

#include "../../res/cancel.xpm"
#include "../../res/close.xpm"
#include "../../res/mainicon.xpm"
#include "../../res/retry.xpm"
#include "../../res/wristwatch.xpm"

namespace {

using Unit1Layout::Find;

// The Windows names of the description's fonts, as the program maps them.
QString FontFamily(const char* name) {
    const QLatin1String n(name);
    if (n == QLatin1String("Times New Roman"))
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

QFont ToFont(const Unit1Layout::Font& f) {
    QFont font(FontFamily(f.name));
    font.setPixelSize(-f.height);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

QColor ToColor(const char* name) {
    const QLatin1String n(name);
    if (n == QLatin1String("clMaroon"))
        return QColor(128, 0, 0);
    if (n == QLatin1String("clGreen"))
        return QColor(0, 128, 0);
    if (n == QLatin1String("clRed"))
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

// The classic 16-colour scheme: button face, white fields, grey shadows.
QPalette ClassicPalette() {
    QPalette p(QColor(192, 192, 192));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Mid, QColor(128, 128, 128));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    return p;
}

QRect Place(const Unit1Layout::Control& c) {
    return {c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height};
}

// A picture whose bottom-left colour shows the button face through it.
QIcon Glyph(const char* const xpm[]) {
    QPixmap picture(xpm);
    const QImage image = picture.toImage();
    picture.setMask(
        QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
    return QIcon(picture);
}

QPushButton* Button(const Unit1Layout::Control& c, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(Place(c));
    button->setAutoDefault(false);
    return button;
}

QPushButton* BitBtn(const Unit1Layout::Control& c, const QString& caption, const char* const xpm[],
                    QWidget* parent) {
    QPushButton* button = Button(c, caption, parent);
    button->setIcon(Glyph(xpm));
    button->setIconSize(QSize(18, 18));
    return button;
}

QLabel* Heading(const Unit1Layout::Control& c, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(c.caption), parent);
    label->move(c.bounds.left, c.bounds.top);
    if (c.font.height != 0) {
        label->setFont(ToFont(c.font));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, ToColor(c.font.color));
        label->setPalette(p);
    }
    // A static text draws its caption at its top-left corner and is four
    // pixels wider and taller than it, for the border it may have.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 4, 4);
    label->adjustSize();
    return label;
}

// One capital letter (or Backspace), and the field locks.
class LetterField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString text = e->text();
        const bool letter = text.size() == 1 && text[0] >= u'A' && text[0] <= u'Z';
        if (!letter && e->key() != Qt::Key_Backspace && !text.isEmpty())
            return;
        QLineEdit::keyPressEvent(e);
        if (letter || e->key() == Qt::Key_Backspace) {
            window()->setFocus();
            setEnabled(false);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    QApplication::setWindowIcon(QIcon(QPixmap(mainicon_xpm)));

    QWidget window;
    window.setWindowTitle(QString::fromUtf8(Unit1Layout::Caption));
    window.setWindowIcon(QIcon(QPixmap(wristwatch_xpm)));
    window.setFont(ToFont(Unit1Layout::FormFont));
    const QRect client = StockFrame::ClientOf(Unit1Layout::Bounds);
    window.move(client.topLeft());
    window.resize(client.size());

    // Scroll bars while the window is smaller than the panel.
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* canvas = new QWidget;
    scroll->setWidget(canvas);
    const auto& panelPlace = Find("Panel1");
    canvas->setMinimumSize(panelPlace.bounds.left + panelPlace.bounds.width,
                           panelPlace.bounds.top + panelPlace.bounds.height);
    scroll->setGeometry(window.rect());

    auto* panel = new QFrame(canvas);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(Place(panelPlace));

    auto* controls = new QGroupBox(QString::fromUtf8(Find("GroupBox1").caption), panel);
    controls->setGeometry(Place(Find("GroupBox1")));
    QPushButton* cipher =
        Button(Find("Button1"), QString::fromUtf8(Find("Button1").caption), controls);
    QPushButton* close = BitBtn(Find("BitBtn1"), QStringLiteral("S&chließen"), close_xpm, controls);
    QPushButton* cancel =
        BitBtn(Find("BitBtn2"), QStringLiteral("Abbrechen"), cancel_xpm, controls);
    QPushButton* retry =
        BitBtn(Find("BitBtn3"), QStringLiteral("&Wiederholen"), retry_xpm, controls);

    Heading(Find("StaticText1"), panel);
    Heading(Find("StaticText2"), panel);
    Heading(Find("StaticText8"), panel);

    auto* io = new QGroupBox(QString::fromUtf8(Find("GroupBox2").caption), panel);
    io->setGeometry(Place(Find("GroupBox2")));
    auto* field = new LetterField(io);
    field->setGeometry(Place(Find("Edit1")));
    field->setMaxLength(1);
    Heading(Find("StaticText3"), io)->setBuddy(field);

    QWidget::setTabOrder(cipher, close);
    QWidget::setTabOrder(close, cancel);
    QWidget::setTabOrder(cancel, retry);
    QWidget::setTabOrder(retry, field);

    const auto reset = [field] {
        field->clear();
        field->setEnabled(true);
    };
    QObject::connect(cancel, &QPushButton::clicked, reset);
    QObject::connect(retry, &QPushButton::clicked, reset);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                     cancel, &QPushButton::click);

    cipher->setFocus();
    // In its normal state, as the program shows its window: Qt for
    // WebAssembly shows a window full screen on show().
    window.showNormal();
    return QApplication::exec();
}
