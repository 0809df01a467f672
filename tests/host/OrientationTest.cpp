// The device screen seen upright: points and arrow keys of the upright picture turned to the device, per mode.
#include <gtest/gtest.h>

#include "host/Backend.h"
#include "host/HeadlessTestHost.h"

namespace {

class OrientationTest : public HeadlessTestHost {};

TEST_F(OrientationTest, UprightAndDevicePointsRoundTripInEveryMode) {
    for (uint32_t mode : {16u, 32u, 64u, 128u}) {
        host::SetDisplayOrientation(mode);
        const bool quarter = mode == 32 || mode == 64;
        EXPECT_EQ(host::UprightWidth(), quarter ? 640u : 480u);
        for (int y : {0, 5, (int)host::UprightHeight() - 1})
            for (int x : {0, 7, (int)host::UprightWidth() - 1}) {
                int dx, dy, ux, uy;
                host::UprightToDevice(x, y, &dx, &dy);
                ASSERT_GE(dx, 0);
                ASSERT_LT(dx, 480);
                ASSERT_GE(dy, 0);
                ASSERT_LT(dy, 640);
                host::DeviceToUpright(dx, dy, &ux, &uy);
                EXPECT_EQ(ux, x) << mode;
                EXPECT_EQ(uy, y) << mode;
            }
    }
    host::SetDisplayOrientation(99);            // not a mode: nothing changes
    EXPECT_EQ(host::DisplayOrientation(), 128u);
}

TEST_F(OrientationTest, UprightArrowsBecomeTheDeviceArrowsUnderThem) {
    const uint32_t L = 0x25, U = 0x26, R = 0x27, D = 0x28;
    struct Case { uint32_t mode; uint32_t left, up, right, down; };
    // In mode 32 the device's top edge is the picture's left edge, and so on round.
    const Case cases[] = {{16, L, U, R, D}, {32, D, L, U, R}, {64, U, R, D, L}, {128, R, D, L, U}};
    for (const Case& c : cases) {
        host::SetDisplayOrientation(c.mode);
        EXPECT_EQ(host::UprightArrowToDevice(L), c.left) << c.mode;
        EXPECT_EQ(host::UprightArrowToDevice(U), c.up) << c.mode;
        EXPECT_EQ(host::UprightArrowToDevice(R), c.right) << c.mode;
        EXPECT_EQ(host::UprightArrowToDevice(D), c.down) << c.mode;
        EXPECT_EQ(host::UprightArrowToDevice('A'), (uint32_t)'A');
    }
}

} // namespace
