// The bare Qt Widgets window that the desktop benchmark holds the real program
// against: one top-level window with the real window's caption and client
// size (612 by 415 under openbox), one push button, nothing else. Closing it
// ends the program with exit code 0, as Qt does by default.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Funktionen in ihrer Anwendung"));
    window.resize(612, 415);
    QPushButton button(QStringLiteral("Cäsar-Chiffre"), &window);
    button.setGeometry(408, 152, 137, 25);
    window.show();
    return QApplication::exec();
}
