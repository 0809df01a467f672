// Test helper: a private X server (Xvfb) for tests of real windows. Xvfb picks a free display itself and tells its
// number through a pipe; it ends with the test, and its output goes nowhere. While it runs it is the DISPLAY of
// the test and of the programs the test starts.
#pragma once
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbDisplay {
public:
                ~XvfbDisplay() { Stop(); }

    // The display's name (":N"), now DISPLAY, or "" when Xvfb is not installed or did not start.
    std::string Start(const char* screen) {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return "";
        int fds[2];
        if (pipe(fds) != 0)
            return "";
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                  (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd pfd = {fds[0], POLLIN, 0};
        char c;
        while (m_pid > 0 && poll(&pfd, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return "";
        }
        m_oldDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return ":" + number;
    }

    void        Stop() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        if (!m_oldDisplay.empty())
            setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    pid_t       m_pid = -1;
    std::string m_oldDisplay;
};
