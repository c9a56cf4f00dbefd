#include <QCoreApplication>
#include <gtest/gtest.h>

// Core tests get an event loop so that queued deliveries can be waited for.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
