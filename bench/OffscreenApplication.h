#pragma once

#include <QApplication>

// Widgets need a QApplication; the offscreen platform needs no display.
inline void ensureOffscreenApplication()
{
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = { name, nullptr };
        static QApplication application(argc, argv);
    }
}
