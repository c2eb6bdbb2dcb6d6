// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/Shell.h"

#include <QGuiApplication>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QWidget>

Shell::Shell(Requests requests) : FRequests(std::move(requests)) {
#if QT_CONFIG(sessionmanager)
    // The session manager is told never to start the program again at the
    // next login, and by the file it really is if it does anyway.
    FSaveState = QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp,
                                  [](QSessionManager& manager) {
                                      manager.setRestartHint(QSessionManager::RestartNever);
                                      manager.setRestartCommand({ExecutablePath()});
                                  });
#endif
}

Shell::~Shell() {
    QObject::disconnect(FSaveState);
}

FormServices Shell::Services() {
    FormServices services;
    services.MakePlacement = [this](QWidget& window) { return MakePlacement(window); };
    services.Colors = Graphics::ColorScheme([this](unsigned index) { return SystemColor(index); });
    services.Fonts = Graphics::FontScheme(OwnFontsFirst(), TextHeightMeasure());
    services.PixelsPerInch = FormServices::ScreenDensity();
    return services;
}

std::unique_ptr<FramePlacement> Shell::MakePlacement(QWidget& window) {
    return std::make_unique<FramePlacement>(window);
}

void Shell::ShowMainWindow(QWidget& window, std::function<void()> show, const QString& /*title*/,
                           const QIcon& /*icon*/) {
    show();
    window.activateWindow();
}
