// Test helper: a fresh headless host with its own program folder for each test, and small file helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <ftw.h>
#include <unistd.h>

#include "host/Device.h"
#include "host/Host.h"
#include "host/HostFiles.h"
#include "host/Registry.h"

// Gives each test a new folder under /tmp and a host restarted on the headless back end, so files
// written by one test do not reach the next. SetUp clears the environment and resets the host
// before it sets the program folder, and reloads the registry last because the registry file is
// read from that folder. TearDown resets again, returns to the default folder and then deletes the
// test's own. The file helpers build their paths from m_folder.
class HeadlessTestHost : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("KABOLTER_SCRIPT");
        unsetenv("KABOLTER_OWNER");
        unsetenv("KABOLTER_TEXT_TRACE");
        host::SelectBackend(host::BackendKind::Headless);
        host::ResetHost();
        char templ[] = "/tmp/kabolter-test-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_folder = std::string(templ) + "/";
        host::SetProgramFolder(m_folder.c_str());
        host::ReloadRegistry();
        host::SelectDevice("vga");
    }

    void TearDown() override {
        host::ResetHost();
        host::SetProgramFolder(nullptr);
        host::ReloadRegistry();
        unsetenv("KABOLTER_SCRIPT");
        unsetenv("KABOLTER_OWNER");
        // FTW_DEPTH visits a folder's contents before the folder, because remove() fails on a
        // directory that still has entries. FTW_PHYS stops the walk from following symbolic links
        // out of the folder.
        nftw(m_folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
    }

    std::string Path(const char* name) const { return m_folder + name; }

    void WriteText(const char* name, const std::string& text) const {
        FILE* f = fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    std::string ReadText(const char* name) const {
        std::string out;
        FILE* f = fopen(Path(name).c_str(), "rb");
        if (!f)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        fclose(f);
        return out;
    }

    bool Exists(const char* name) const { return access(Path(name).c_str(), F_OK) == 0; }

    // A script for the next run: the headless back end reads it when it starts.
    void UseScript(const std::string& text) {
        WriteText("script.txt", text);
        setenv("KABOLTER_SCRIPT", Path("script.txt").c_str(), 1);
        host::ResetHost();
    }

    std::string m_folder;
};
