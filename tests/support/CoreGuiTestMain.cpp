#include <QGuiApplication>
#include <gtest/gtest.h>

// Core modules that paint text or images need a QGuiApplication for fonts; the offscreen
// platform keeps them free of any display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
