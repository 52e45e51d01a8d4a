// The built game started over files that used to hang it before its first
// frame or flood its memory: a FIFO as the state file or as data files, the
// state file linked to /dev/zero, a state file of 1 GiB, a tune of three
// hours. Each start must reach the menu (the tune: a run) holding about the
// memory of a normal start of the same copy, and F4 must end it with 0.
#include <sys/stat.h>

#include <filesystem>

#include "support/ogg_file.h"
#include "support/real_game.h"

namespace {

namespace fs = std::filesystem;

struct BadFile {
  const char* name;
  // Puts the bad file in place, given the copy's "bin" folder.
  std::function<void(const ScratchDir&, const std::string& bin)> make;
  bool run;  // the file is read at the start of a run, not of the game
};
// Names the case in test listings.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// A start's peak memory may exceed the normal one's by this much, for the
// noise of two starts; the faults cost hundreds of megabytes at least.
constexpr long kSlackKiB = 64 * 1024;

class BadFiles : public RealGameTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  // To the menu, into a run when the case needs one; the game's peak
  // memory there, and its end by F4 (in the run, F4 ends it too).
  long StartAndEnd(const std::string& program) {
    LaunchToTheMenu({}, program);
    if (HasFatalFailure()) return -1;
    if (GetParam().run) {
      X11Image menu, run;
      EXPECT_TRUE(x->Capture(window, &menu));
      StartNormalRun();
      EXPECT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
      Play();
    }
    const long peak = PeakMemoryKiB(game->pid());
    const ChildResult r = PressToEnd(XK_F4);
    EXPECT_TRUE(r.exited) << "F4 did not end it";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return peak;
  }
};

TEST_P(BadFiles, StartWithinTheNormalMemoryAndEndByF4) {
  const std::string program = InstallCopy(true);
  const long normal = StartAndEnd(program);
  if (HasFatalFailure()) return;
  ASSERT_GT(normal, 0) << "no peak memory in /proc";
  GetParam().make(scratch, scratch.File("bin"));
  const long peak = StartAndEnd(program);
  if (HasFatalFailure()) return;
  EXPECT_LT(peak, normal + kSlackKiB) << "peak KiB; a normal start's: " << normal;
  std::printf("peak memory: normal %ld KiB, %s %ld KiB\n", normal, GetParam().name, peak);
}

void Fifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

INSTANTIATE_TEST_SUITE_P(
    E2e, BadFiles,
    ::testing::Values(
        BadFile{"StateFifo", [](const ScratchDir& s, const std::string&) { Fifo(s.File(".quibexstate")); }, false},
        BadFile{"DataFifos",
                [](const ScratchDir&, const std::string& bin) {
                  Fifo(bin + "/data/tova_font.png");
                  Fifo(bin + "/data/507/sfx/001.wav");
                },
                false},
        BadFile{"StateLinkedToDevZero",
                [](const ScratchDir& s, const std::string&) {
                  fs::create_symlink("/dev/zero", s.File(".quibexstate"));
                },
                false},
        // Sparse: only its size is real.
        BadFile{"StateOf1GiB",
                [](const ScratchDir& s, const std::string&) {
                  s.Write(".quibexstate", "PELL_v2.0|");
                  fs::resize_file(s.File(".quibexstate"), 1ll << 30);
                },
                false},
        BadFile{"TuneOf3Hours",
                [](const ScratchDir& s, const std::string&) {
                  s.Write("bin/data/507/sfx/Xcited.ogg", fixture::LongSilentOgg(3 * 3600, 2, 44100));
                },
                true}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
