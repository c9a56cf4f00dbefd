// The floor bench/app-startup.sh measures Ombril against: the least a Qt 6 tray program does
// (an application, a tray icon with a menu, an event loop). Ready, like Ombril, once its icon
// is shown: it writes $QUORVEL_APP_DELEGATE_READY_FILE.
// Build: c++ -O2 -fPIC tray_floor.cpp $(pkg-config --cflags --libs Qt6Widgets)
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    icon.setContextMenu(&menu);
    icon.show();
    QFile ready(qEnvironmentVariable("QUORVEL_APP_DELEGATE_READY_FILE"));
    if (!ready.fileName().isEmpty() && ready.open(QIODevice::WriteOnly))
        ready.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    ready.close();
    return app.exec();
}
