#pragma once

#include <QApplication>

// Widgets and fonts need an application object; the offscreen platform needs no display. The
// first call makes one of `Application` (QGuiApplication or QApplication), kept to the end.
template <typename Application = QApplication> void ensureOffscreenApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    new Application(argc, argv);
}
