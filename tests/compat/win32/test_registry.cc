/*
 * Tests the registry emulation, which is backed by a text file that ScopedRegistryFile supplies:
 * bracketed sections name a root and key path, and lines of the form name=type:value hold values.
 * Reads ignore the case of key and value names and accept decimal or 0x-prefixed dwords. They
 * report missing for an unparsable value, an absent key, another root or an absent file. Writes
 * through RegCreateKeyExA and RegSetValueExA add a section to the file without losing the existing
 * values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "registry_file.h"
#include "winapi/registry.h"

namespace {

// Covers a comment line, a blank line, a valid and a malformed dword, and a string value under a
// second key.
constexpr const char* kSample =
    "; comment\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Vidora]\n"
    "Level=dword:7\n"
    "Hex=dword:0x10\n"
    "Broken=dword:seven\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TolvaneNetworks\\Codecs]\n"
    "Path=string:/opt/brantel/lib\n";

TEST(Registry, ReadsTypedValuesWithoutRegardToCase) {
  ScopedRegistryFile file(kSample);
  DWORD level = 0;
  // A lower-case path and an upper-case value name still match.
  EXPECT_TRUE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "software\\brantel technologies\\TRELLISX\\vidora", "LEVEL",
                                        &level));
  EXPECT_EQ(level, 7u);
  EXPECT_TRUE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies\\TRELLISX\\Vidora", "Hex",
                                        &level));
  // The 0x prefix is read as hex: 0x10 is 16.
  EXPECT_EQ(level, 16u);

  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TolvaneNetworks\\Codecs", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  char text[64];
  // Size goes in as the buffer capacity in bytes and comes out as the length written, including
  // the terminator.
  DWORD type = 0, size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(text, "/opt/brantel/lib");
  EXPECT_EQ(size, std::strlen("/opt/brantel/lib") + 1);

  // The string needs 16 characters plus the terminator, 17 bytes. Four is too few, so the call
  // fails with ERROR_MORE_DATA and sets size to the 17 needed.
  size = 4;  // too small for the text
  EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, std::strlen("/opt/brantel/lib") + 1);
  RegCloseKey(key);
}

TEST(Registry, MissingFileKeyOrValueReadsAsMissing) {
  // This sentinel shows that a failed read leaves the output untouched; it is checked after the
  // missing-file read.
  DWORD value = 99;
  {
    ScopedRegistryFile file(kSample);
    EXPECT_FALSE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Nobody", "Level", &value));
    EXPECT_FALSE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies\\TRELLISX\\Vidora",
                                           "Missing", &value));
    // An unreadable value is missing, not zero.
    EXPECT_FALSE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies\\TRELLISX\\Vidora",
                                           "Broken", &value));
    // Values live under their root only.
    EXPECT_FALSE(winapi::ReadRegistryDword(HKEY_CURRENT_USER, "Software\\Brantel Technologies\\TRELLISX\\Vidora",
                                           "Level", &value));
    // A parent of a key that has values exists.
    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // A partial path component is not a parent, so this prefix of an existing path does not exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brantel", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  }
  ScopedRegistryFile empty("");
  // The file is created and then deleted, so the registry reads from a file that is absent.
  std::remove(empty.path().c_str());
  EXPECT_FALSE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies\\TRELLISX\\Vidora",
                                         "Level", &value));
  EXPECT_EQ(value, 99u);
}

TEST(Registry, WritesKeepOtherValuesAndReadBack) {
  ScopedRegistryFile file(kSample);
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Brantel\\Q9", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD one = 1;
  ASSERT_EQ(RegSetValueExA(key, "EnableMMX", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  // A DWORD must be 4 bytes.
  EXPECT_NE(RegSetValueExA(key, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 2), ERROR_SUCCESS);
  RegCloseKey(key);

  DWORD value = 0;
  EXPECT_TRUE(winapi::ReadRegistryDword(HKEY_CURRENT_USER, "Software\\Brantel\\Q9", "EnableMMX", &value));
  EXPECT_EQ(value, 1u);
  // The value from the sample under the other root still reads 7 after the write.
  EXPECT_TRUE(winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Brantel Technologies\\TRELLISX\\Vidora", "Level",
                                        &value));
  EXPECT_EQ(value, 7u);
  // The new key is stored in the same text form, with the dword in decimal.
  EXPECT_NE(file.Content().find("[HKEY_CURRENT_USER\\Software\\Brantel\\Q9]\nEnableMMX=dword:1\n"), std::string::npos);
}

}  // namespace
