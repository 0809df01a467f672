// The install notice against a real HTTP server on 127.0.0.1: the base address is fetched, checked and used; the
// notice carries the expected query; a reply that is too long, an error or a bad address sends nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LocalHttpServer.h"
#include "tools/signup/Signup.h"

namespace {

// Runs SendInstallPing against a LocalHttpServer in the test process and judges it by three
// traces: the requests the server recorded, the text on stderr and the number of calls to
// g_endDialog. The tool first fetches /external/install.txt, takes its body as the base address
// and then sends the notice there, so a test steers it by changing either reply. The command line,
// the closing flag and the dialog callback are globals, so Fresh resets the state before each
// table row and TearDown clears the callback.
int s_ended = 0;
void CountEnd(int) { ++s_ended; }

class InstallPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        // The server's port changes from run to run, so the tool learns the address through the
        // environment.
        setenv("KABOLTER_UPDATER_SERVER", m_server.Url().c_str(), 1);
        // A proxy set on the developer's machine could otherwise take the requests away from the
        // local server.
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(proxy);
        g_endDialog = &CountEnd;
        Fresh();
    }

    // Each case of a table starts like a new run of the worker.
    void Fresh() {
        // Must come before each case, since the tests count requests from zero.
        m_server.ClearRequests();
        g_commandLine[0] = 0;
        g_dialogClosing = false;
        s_ended = 0;
        StartRequestClock();
        // The line end is deliberate: a text file usually ends with one, and the tool has to trim
        // it before it appends the query.
        BaseAddress(m_server.Url() + "/ping/notice.php\r\n");
        m_server.SetReply("/ping/notice.php", LocalHttpServer::Reply{200, "OK", 0, false});
    }

    // The callback is cleared and the variable removed so that later tests in the same process
    // don't inherit them.
    void TearDown() override {
        g_endDialog = nullptr;
        unsetenv("KABOLTER_UPDATER_SERVER");
        m_server.Stop();
    }

    // Replaces the reply for the file the tool fetches first; a later call wins, so a test can
    // override what Fresh has set.
    void BaseAddress(const std::string& body, int status = 200) {
        m_server.SetReply("/external/install.txt", LocalHttpServer::Reply{status, body, 0, false});
    }

    // The notices that reached the server, as query strings.
    std::vector<std::string> Notices() {
        // The prefix with its question mark is 17 characters long; cutting at 16 keeps the
        // question mark, so results compare directly with the query column. The fetch of the base
        // address is filtered out.
        std::vector<std::string> out;
        for (const std::string& r : m_server.Requests())
            if (r.compare(0, 17, "/ping/notice.php?") == 0)
                out.push_back(r.substr(16));
        return out;
    }

    LocalHttpServer m_server;
};

// One row: what the user typed, the command line, and the exact query the server must receive.
struct Sent {
    const char* name;
    std::string userName;
    std::string email;
    const char* commandLine;
    std::string query;
};

TEST_F(InstallPingTest, TheNoticeReachesTheServerWithItsQuery) {
    const Sent table[] = {
        {"valid address", "Jane Doe", "jane@example.org", "",
         "?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Eorg"},
        {"invalid address", "Jane Doe", "jane@example", "", "?install=true"},
        {"askuser=0", "", "", "askuser=0", "?install=true&askuser=0"},
        {"300-character name", std::string(300, 'q'), "q@x.org", "",
         "?install=true&a=s&name=" + std::string(255, 'q') + "&email=q%40x%2Eorg"},
        {"Latin-1 name", "Zo\xEB M\xFCller", "zoe@example.de", "",
         "?install=true&a=s&name=Zo%EB%20M%FCller&email=zoe%40example%2Ede"},
    };
    for (const Sent& c : table) {
        Fresh();
        snprintf(g_commandLine, sizeof g_commandLine, "%s", c.commandLine);
        testing::internal::CaptureStderr();
        // The validity flag is worked out from the address here, so the row without a dot after
        // the at sign loses both name and address from its query.
        SendInstallPing(c.userName.c_str(), c.email.c_str(), IsValidEmail(c.email.c_str()));
        const std::string debug = testing::internal::GetCapturedStderr();
        // Comparing with a list of one also catches a notice sent twice.
        EXPECT_EQ(Notices(), std::vector<std::string>{c.query}) << c.name;
        EXPECT_EQ(s_ended, 1) << c.name;
        EXPECT_NE(debug.find("Brmx ContactInfo URL: " + m_server.Url() + "/ping/notice.php?install=true"),
                  std::string::npos) << debug;
        EXPECT_NE(debug.find("DONE\n"), std::string::npos) << c.name;
        // Neither the name nor the address is ever written out.
        if (!c.userName.empty()) {
            // Eight characters are enough to catch a name that was cut before printing, such as
            // the 300-character one.
            EXPECT_EQ(debug.find(c.userName.substr(0, 8)), std::string::npos) << c.name;
        }
        if (IsValidEmail(c.email.c_str())) {
            // Letters pass through the encoding unchanged, so this finds the domain both in plain
            // and in percent-encoded form.
            EXPECT_EQ(debug.find("example"), std::string::npos) << c.name;
        }
    }
}

TEST_F(InstallPingTest, AFailedNoticeIsNotReportedDone) {
    m_server.SetReply("/ping/notice.php", LocalHttpServer::Reply{500, "broken", 0, false});
    testing::internal::CaptureStderr();
    SendInstallPing("Jane", "jane@example.org", true);
    const std::string debug = testing::internal::GetCapturedStderr();
    // The notice did arrive; only the status 500 makes it a failure, and the dialog is still ended
    // once.
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(debug.find("DONE"), std::string::npos) << debug;
    EXPECT_NE(debug.find("the notice was not sent"), std::string::npos) << debug;
    EXPECT_EQ(s_ended, 1);
}

TEST_F(InstallPingTest, NoNoticeWithoutAUsableBaseAddress) {
    // The first two rows carry a good address under an error status, so only the status can be the
    // ground for refusal. In the third, 16 is the length of /ping/notice.php, and blanks fill the
    // body to exactly 1024 bytes.
    const struct {
        const char* name;
        std::string body;
        int         status;
    } table[] = {
        {"error reply", m_server.Url() + "/ping/notice.php", 404},
        {"server error", m_server.Url() + "/ping/notice.php", 500},
        {"1024 bytes", m_server.Url() + "/ping/notice.php" + std::string(1024 - 16 - m_server.Url().size(), ' '), 200},
        {"far more than 1024 bytes", std::string(100000, 'x'), 200},
        {"not http", "ftp://127.0.0.1/ping/notice.php", 200},
        {"a script", "javascript:alert(1)", 200},
        {"a query of its own", m_server.Url() + "/ping/notice.php?x=1", 200},
        {"two lines", m_server.Url() + "/ping/notice.php\n" + m_server.Url() + "/other", 200},
        {"empty", "", 200},
    };
    for (const auto& c : table) {
        Fresh();
        // Has to follow Fresh, which puts the good base address back.
        BaseAddress(c.body, c.status);
        testing::internal::CaptureStderr();
        SendInstallPing("Jane", "jane@example.org", true);
        const std::string debug = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Notices().empty()) << c.name;
        // The one request is the fetch of the base address; nothing followed it.
        EXPECT_EQ(m_server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(s_ended, 0) << c.name << ": the dialog's own timer ends it";
        EXPECT_EQ(debug.find("DONE"), std::string::npos) << c.name;
    }
}

TEST_F(InstallPingTest, ABaseAddressOf1023BytesStillFitsTheBuffer) {
    const std::string base = m_server.Url() + "/ping/notice.php";
    char buffer[1024];
    // 1023 bytes and the terminating zero fill the 1024-byte buffer exactly. One byte more gives a
    // negative result and an empty buffer, not a shortened address.
    BaseAddress(base + std::string(1023 - base.size(), '\n'));
    EXPECT_EQ(DownloadToBuffer((m_server.Url() + "/external/install.txt").c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(strlen(buffer), 1023u);
    BaseAddress(base + std::string(1024 - base.size(), '\n'));
    EXPECT_LT(DownloadToBuffer((m_server.Url() + "/external/install.txt").c_str(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(InstallPingTest, ANoticeTooLongToSendIsRefused) {
    // A long base address leaves no room for an accented name: nothing is cut, nothing is sent.
    m_server.SetReply("/" + std::string(700, 'p'), LocalHttpServer::Reply{200, "OK", 0, false});
    // The path has a 200 reply of its own, so only the length can stop the notice. Each accented
    // byte grows to three characters, 100 to 300, which takes the whole address to about 1073
    // characters.
    BaseAddress(m_server.Url() + "/" + std::string(700, 'p'));
    testing::internal::CaptureStderr();
    SendInstallPing(std::string(100, '\xE9').c_str(), "jane@example.org", true);
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_NE(debug.find("too long"), std::string::npos) << debug;
    EXPECT_EQ(s_ended, 0);
}

TEST_F(InstallPingTest, TheLocalServerCountsAsConnected) {
    EXPECT_TRUE(IsConnected(m_server.Url().c_str()));
    // Only scheme, host and port are accepted here: another scheme or a path gives false.
    EXPECT_FALSE(IsConnected("ftp://127.0.0.1"));
    EXPECT_FALSE(IsConnected("http://127.0.0.1/with/a/path"));
    EXPECT_STREQ(MakerServer(), m_server.Url().c_str());
    // Without the variable MakerServer falls back to its built-in address, which must itself pass
    // the parser.
    unsetenv("KABOLTER_UPDATER_SERVER");
    EXPECT_STRNE(MakerServer(), m_server.Url().c_str());
    EXPECT_TRUE(ParseHttpAddress(MakerServer(), false, nullptr)) << "the built-in server";
}

} // namespace
