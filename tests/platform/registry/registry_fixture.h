// A temporary XDG_CONFIG_HOME for registry tests, with small helpers over the Win32 calls.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"

// Gives a test its own folder under /tmp and moves the registry there through the environment, so
// the user's real settings stay out of reach. SetUp has to run before the first registry call, and
// path_ is the file those calls are expected to use. WriteFile and ReadFile touch that file
// directly, while SetValue and GetValue go through the Win32 calls and close their handle before
// returning, so a test can compare the two views.
inline constexpr char16_t kSettingsKey[] = u"Software\\Quillmere\\Pelmora (Vowels)";

class RegistryTest : public testing::Test {
  public:
    void SetUp() override {
        char pattern[] = "/tmp/pelmora-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        // HOME moves too, because an unset, empty or relative XDG_CONFIG_HOME makes the registry
        // fall back to $HOME/.config.
        setenv("HOME", (root_ + "/home").c_str(), 1);
        path_ = root_ + "/config/pelmora/registry.reg";
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner full access to the top folder again so that it can be emptied; the
        // error_code overloads keep a failed cleanup from throwing.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
    }

    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }
    std::string ReadFile() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static LONG SetValue(const std::u16string& key, const std::u16string& name, DWORD type,
                         const std::vector<BYTE>& data) {
        HKEY k = nullptr;
        LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, nullptr);
        if (rc != ERROR_SUCCESS) return rc;
        rc = RegSetValueExW(k, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(k);
        return rc;
    }
    static LONG SetDword(const std::u16string& name, DWORD v) {
        // Little-endian whatever the host: 0xD1140040 is stored as 40 00 14 D1.
        return SetValue(kSettingsKey, name, REG_DWORD,
                        {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
    }
    // The value's type and bytes, or rc != ERROR_SUCCESS.
    static LONG GetValue(const std::u16string& key, const std::u16string& name, DWORD* type,
                         std::vector<BYTE>* data) {
        HKEY k = nullptr;
        LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k);
        if (rc != ERROR_SUCCESS) return rc;
        DWORD size = 0;
        // With a null buffer the call reports type and size; the second call fills a buffer of
        // that size.
        rc = RegQueryValueExW(k, name.c_str(), nullptr, type, nullptr, &size);
        if (rc == ERROR_SUCCESS) {
            data->assign(size, 0);
            rc = RegQueryValueExW(k, name.c_str(), nullptr, type, data->data(), &size);
        }
        RegCloseKey(k);
        return rc;
    }
    static DWORD GetDword(const std::u16string& name, DWORD fallback) {
        DWORD type = 0;
        std::vector<BYTE> data;
        // A value of another type or length counts as missing and gives the fallback.
        if (GetValue(kSettingsKey, name, &type, &data) != ERROR_SUCCESS || type != REG_DWORD ||
            data.size() != 4)
            return fallback;
        return DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
    }

    std::string root_;
    std::string path_;
};
