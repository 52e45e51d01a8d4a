// The window as the desktop sees it: the game's icon from the data folder,
// whatever of it is usable, and the window class the desktop entry names.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "support/real_game.h"

namespace {

namespace fs = std::filesystem;

using Sizes = std::vector<std::pair<int, int>>;

struct IconCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // icons/<file>: "" copies the built one, else these bytes
  Sizes expected;
};

class WindowIconTest : public RealGameTest, public ::testing::WithParamInterface<IconCase> {
 protected:
  // A copy of the game whose data folder is the built one but for its
  // icons folder, which holds only the case's files.
  std::string ProgramWith(const IconCase& c) {
    const fs::path bin = scratch.File("bin"), built = fs::path(BuiltProgram("kitemoth")).parent_path() / "data";
    fs::create_directories(bin / "data");
    fs::copy_file(BuiltProgram("kitemoth"), bin / "kitemoth");
    for (const auto& entry : fs::directory_iterator(built))
      if (entry.path().filename() != "icons") fs::create_symlink(entry.path(), bin / "data" / entry.path().filename());
    if (!c.files.empty()) fs::create_directory(bin / "data" / "icons");
    for (const auto& [file, bytes] : c.files) {
      if (*bytes == 0)
        fs::copy_file(built / "icons" / file, bin / "data" / "icons" / file);
      else
        std::ofstream(bin / "data" / "icons" / file, std::ios::binary) << bytes;
    }
    return (bin / "kitemoth").string();
  }
};

TEST_P(WindowIconTest, CarriesTheUsableIconsAndTheDesktopsClass) {
  const IconCase& c = GetParam();
  Launch(ProgramWith(c));
  if (HasFatalFailure()) return;
  // The icon is set as the window is made; once loading shows, it is there.
  X11Image loading;
  ASSERT_TRUE(WaitForLoading(&loading));
  EXPECT_EQ(x->IconSizes(window), c.expected);
  EXPECT_EQ(x->WmClass(window), "kitemoth/Kitemoth");
  Tap(XK_F4);
  const ChildResult r = Finish();
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowIconTest,
    ::testing::Values(
        IconCase{"EveryIcon", {{"16.png", ""}, {"32.png", ""}, {"48.png", ""}, {"64.png", ""}},
                 {{16, 16}, {32, 32}, {48, 48}, {64, 64}}},
        IconCase{"OneBrokenOneMissing", {{"16.png", ""}, {"32.png", "not a png"}, {"48.png", ""}},
                 {{16, 16}, {48, 48}}},
        IconCase{"NoIconsFolder", {}, {}}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

}  // namespace
