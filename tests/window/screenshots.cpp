// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pictures of the real window for a person to look at: the window at
// 96, 120, 144 and 192 pixels per inch (what shows, and the whole scaled
// layout), the locked field, and both icons on the title bar's and the
// taskbar's colours. "make screenshots" runs it; it checks nothing.
//
// usage: screenshots FOLDER   (on Qt's offscreen platform)
#include "FormFixture.h"
#include "KeyDriver.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) {
        std::printf("screenshots: %s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

QImage Grab(FormAt& form) {
    return form->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;
    for (int ppi : {96, 120, 144, 192}) {
        FormAt form(ppi);
        form.show();
        ok &= Save(Grab(form), QStringLiteral("%1/form-%2dpi.png").arg(folder).arg(ppi));
        // The whole scaled layout, also where the window is too small to show it.
        ok &= Save(form->ClientWidget()->grab().toImage(),
                   QStringLiteral("%1/form-%2dpi-content.png").arg(folder).arg(ppi));
    }

    FormAt form;
    form.show();
    KeyDriver(form).run(QStringLiteral("@Edit1 K"));
    ok &= Save(Grab(form), folder + QStringLiteral("/form-96dpi-locked.png"));

    // The window icon on the classic active caption (navy), MAINICON on the
    // button face of a taskbar.
    QImage icons(2 * 40, 2 * 40, QImage::Format_RGB32);
    QPainter p(&icons);
    p.fillRect(0, 0, 40, 80, QColor(0, 0, 128));
    p.fillRect(40, 0, 40, 80, QColor(192, 192, 192));
    const QIcon shown[] = {form->Widget()->windowIcon(),
                           QIcon(QPixmap(QStringLiteral(":/res/mainicon.xpm")))};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            p.drawPixmap(column * 40 + 4, row * 40 + 4, shown[row].pixmap(32, 32));
    p.end();
    ok &= Save(icons, folder + QStringLiteral("/icons-on-title-bar-and-taskbar.png"));
    return ok ? 0 : 1;
}
