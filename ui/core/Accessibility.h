// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers learn of the application: the controls' widgets get the
// roles their controls state (a form is a window, a panel a pane, ...; a
// control that states none keeps the role Qt gives its widget), a button
// tells the keys that click it, the actions are named and described in
// German, and the application object stands for the application as a whole,
// without the hidden owner window that carries its taskbar entry.
//
// All this is in Qt for as long as a Support object lives, and gone after it:
// the application object owns one, a test's form may have its own. Qt must
// have been started, and the object must end before Qt does.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>

class QTranslator;
class QWidget;

namespace Accessibility {

class Support {
public:
    // Before any widget exists: installing the German action names sends
    // every widget there is a language change.
    Support();
    Support(const Support&) = delete;
    Support& operator=(const Support&) = delete;
    ~Support();

    // The window that stands for the application itself on the desktop (the
    // taskbar entry's owner window): screen readers see the application, not
    // this window of its own.
    void SetApplicationWindow(QWidget* window) { FApplicationWindow = window; }
    QWidget* ApplicationWindow() const { return FApplicationWindow; }

    // What the application is, in a sentence, for screen readers; without it the
    // application describes itself by nothing rather than by its file's path.
    void SetApplicationDescription(const QString& description) { FDescription = description; }
    const QString& ApplicationDescription() const { return FDescription; }

private:
    std::unique_ptr<QTranslator> FTranslator;
    QPointer<QWidget> FApplicationWindow;
    QString FDescription;
};

} // namespace Accessibility
