#include "support/PrivateHome.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    const QV::TEST::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
