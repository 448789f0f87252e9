// The fallback chain, run by the probe against copies of the libraries in a
// folder that lacks some of them: without the Zephane library the wavelet
// decoder is served by the older Strata library and the new Galdric decoder
// stays inert; without the older library the old Galdric decoder is inert;
// without both every decompressing decode fails; without the Vidora library
// only the planar decode fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder with copies of libpanvex.so, libwinapi.so, the engine copies and
// the chosen wavelet libraries. The build tree's library folder is written
// into the libraries as their search path; the copies get a path that leads
// nowhere instead (same length), so that a library left out of the folder
// cannot be found there.
class LibraryFolder {
 public:
  explicit LibraryFolder(const std::vector<std::string>& optional) {
    char pattern[] = "/tmp/wavelet_fallback_XXXXXX";
    dir_ = mkdtemp(pattern);
    std::vector<std::string> files = {"libpanvex.so", "libwinapi.so", "libondrelv4a.so", "libondrelv4b.so",
                                      "libondrelv4c.so", "libondrelv4d.so"};
    files.insert(files.end(), optional.begin(), optional.end());
    for (const auto& f : files) CopyWithoutSearchPath(fs::path(WAVELET_LIBRARY_DIR) / f, dir_ / f);
  }
  ~LibraryFolder() { fs::remove_all(dir_); }

  std::string RunProbe() const {
    const std::string command = "LD_LIBRARY_PATH=" + dir_.string() + " " + WAVELET_FALLBACK_PROBE + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    return out;
  }

 private:
  static void CopyWithoutSearchPath(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string buildDir = WAVELET_LIBRARY_DIR;
    const std::string nowhere = "/" + std::string(buildDir.size() - 1, 'x');
    for (std::size_t at = bytes.find(buildDir); at != std::string::npos; at = bytes.find(buildDir, at))
      bytes.replace(at, buildDir.size(), nowhere);
    std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

struct FallbackCase {
  const char* name;
  std::vector<std::string> libraries;
  const char* expected;
};

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, ProbeSeesTheDocumentedResults) {
  const LibraryFolder folder(GetParam().libraries);
  const std::string line = folder.RunProbe();
  EXPECT_EQ(line, std::string(GetParam().expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, Fallback,
    ::testing::Values(
        FallbackCase{"All", {"libzephane.so", "libstrata.so", "libvidora.so"},
                     "wavelet=0 planar=0 old_first=0 old=0 new_first=0 new=0 "
                     "loaded=libstrata.so,libvidora.so,libzephane.so"},
        // The wavelet decode comes from the older library alone.
        FallbackCase{"NoZephane", {"libstrata.so", "libvidora.so"},
                     "wavelet=0 planar=0 old_first=0 old=0 new_first=1 new=-1 loaded=libstrata.so,libvidora.so"},
        FallbackCase{"NoOlderStrata", {"libzephane.so", "libvidora.so"},
                     "wavelet=0 planar=0 old_first=1 old=-1 new_first=0 new=0 loaded=libvidora.so,libzephane.so"},
        FallbackCase{"Neither", {"libvidora.so"},
                     "wavelet=-1 planar=-1 old_first=1 old=-1 new_first=1 new=-1 loaded=none"},
        FallbackCase{"NoVidora", {"libzephane.so", "libstrata.so"},
                     "wavelet=0 planar=-1 old_first=0 old=0 new_first=0 new=0 loaded=libstrata.so,libzephane.so"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
