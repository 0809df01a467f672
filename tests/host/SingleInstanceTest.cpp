// The single-instance lock: a second start finds the running window through the lock in the program folder and
// asks it to come to the front by touching the lock; headless runs bring nothing to the front. The lock file goes
// with the window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/Backend.h"
#include "host/HeadlessTestHost.h"
#include "host/Window.h"

namespace {

class SingleInstanceTest : public HeadlessTestHost {};

TEST_F(SingleInstanceTest, TheRunningWindowHoldsTheLockAndRemovesItWhenDestroyed) {
    host::WindowClass wc = {0, &host::DefWindowProc, nullptr, 0, "Game WndCls"};
    ASSERT_TRUE(host::RegisterClass(wc));
    host::HWND w = host::CreateWindow("Game WndCls", "Game", 0, 0, 1, 1, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    const std::string lock = Path("Game WndCls - Game.lock");
    const int fd = open(lock.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_SH | LOCK_NB), 0);         // held: another process would find the window
    EXPECT_EQ(host::FindWindow("Game WndCls", "Other"), nullptr);
    EXPECT_EQ(host::FindWindow("Game WndCls", "Game"), w);

    EXPECT_FALSE(host::ForegroundRequested());
    const timespec times[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);   // what a second start does
    EXPECT_TRUE(host::ForegroundRequested());
    EXPECT_FALSE(host::ForegroundRequested());

    host::DestroyWindow(w);
    EXPECT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);
    close(fd);
    struct stat st;
    EXPECT_NE(stat(lock.c_str(), &st), 0) << "the lock file stays in the program folder after the window went";
    EXPECT_EQ(host::FindWindow("Game WndCls", "Game"), nullptr);
}

TEST_F(SingleInstanceTest, ASecondHeadlessStartBringsNothingToTheFront) {
    const std::string lock = Path("Game WndCls - Game.lock");
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const timespec times[2] = {{5, 0}, {5, 0}};
    ASSERT_EQ(futimens(fd, times), 0);
    host::HWND other = host::FindWindow("Game WndCls", "Game");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(host::SetForegroundWindow((host::HWND)((uintptr_t)other | 1)));
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 5);
    close(fd);
}

} // namespace
