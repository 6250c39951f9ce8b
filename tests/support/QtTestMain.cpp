// Test entry point shared by every test executable: a QApplication exists for widget and event tests,
// except while CTest only lists the tests, and it watches held presses as the program's application does.
#include "platform/HeldPress.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    bool listing = false; // checked before gtest consumes its own flags
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!listing) {
        app = std::make_unique<QApplication>(argc, argv);
        CHeldPress::Install(*app);
    }
    return RUN_ALL_TESTS();
}
