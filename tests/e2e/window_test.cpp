// The built game against what a player's desktop does to it: a switch to
// full screen in the middle of a run, another window taking the focus, and
// a game folder whose name is not plain ASCII.

#include <filesystem>

#include "support/real_game.h"

namespace {

// A 32:9 desktop: F11 from the 640 x 480 window makes an 800 x 225 virtual
// screen, whose city hangs 375 units higher than the window's. (On a 16:9
// desktop it is 150: enough to drop a character standing on a low column
// out of the screen, but not one on a tall column.) Fewer pixels than a
// 1080p screen keep the software renderer quick.
class UltraWideDesktop : public RealGameTest {
 protected:
  UltraWideDesktop() {
    screenWidth = 2560;
    screenHeight = 720;
  }
};

// F11 while the character stands in the city: the run goes on. A run that
// ended by itself would be recorded at the end of its banner, without the
// quit that comes later; so no run may be counted before that quit.
TEST_F(UltraWideDesktop, F11DuringARunKeepsTheRun) {
  LaunchToTheMenu();
  if (HasFatalFailure()) return;
  X11Image menu, run;
  ASSERT_TRUE(x->Capture(window, &menu));
  StartNormalRun();
  ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
  ASSERT_TRUE(WaitForFrames(60)) << "the run stopped";  // the character drops onto its column

  // The full-screen window replaces the old one: F11 is held until it is
  // there, then the new window's frames are counted.
  keys->Key(XK_F11, true);
  X11Window full;
  WaitFor([&] { return x->FindWindow("Kitemoth", &full, 0) && full.width == screenWidth; }, 30, 50);
  keys->Key(XK_F11, false);
  ASSERT_EQ(full.width, screenWidth) << "no full-screen window";
  ASSERT_EQ(full.height, screenHeight);
  window = full;
  ASSERT_TRUE(x->WatchFrames(window));
  X11Image shot;
  ASSERT_TRUE(WaitForScreen([](const X11Image&) { return true; }, &shot, 10)) << "the new window shows";
  // Falling out ended the run within a second and recorded it 90 updates
  // later: 150 updates. Give it more, and several times that where the
  // machine is fast.
  EXPECT_FALSE(RecordedWithin(1, 180, 6)) << "the run ended by itself after F11";

  QuitTheRun();
  ASSERT_TRUE(WaitForPlayCount(1, 30)) << "the run was quit and recorded";
  EndByF4AtTheMenu();
}

// Another window takes the focus, during a run and then on the main menu:
// the game is suspended (its loop blocked, no update) and its window keeps
// showing the frozen picture, not a flat background.
TEST_F(RealGameTest, AWindowThatLosesTheFocusKeepsShowingTheGame) {
  LaunchToTheMenu();
  if (HasFatalFailure()) return;
  const X11Window other = x->OpenWindow(0, 0, 64, 64);  // beside the game's window
  x->Focus(window);
  X11Image menu, run;
  ASSERT_TRUE(x->Capture(window, &menu));
  StartNormalRun();  // the keys reaching it show that it has seen the focus
  ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
  ASSERT_TRUE(WaitForFrames(60)) << "the run stopped";

  const auto loseTheFocus = [&](const char* where) {
    SCOPED_TRACE(where);
    X11Image before, after;
    ASSERT_TRUE(x->Capture(window, &before));
    x->Focus(other);
    ASSERT_TRUE(WaitForIdle(30)) << "the game went on working without the focus";
    // Exposed and moved over while suspended: each pass renders again.
    for (int i = 0; i < 3; ++i) {
      const long drawn = x->Frames();
      keys->MoveTo(window.x + 20 + 40 * i, window.y + window.height / 2);
      ASSERT_TRUE(WaitForFrames(1, 30, drawn)) << "no frame drawn for the pointer's move";
      ASSERT_TRUE(x->Capture(window, &after));
      const Rgb centre = {after.At(after.width / 2, after.height / 2)[0], after.At(after.width / 2, after.height / 2)[1],
                          after.At(after.width / 2, after.height / 2)[2]};
      EXPECT_LT(ShareNear(after, centre, 2), 0.9) << "a flat window instead of the game";
      EXPECT_LT(Difference(before, after), 0.3) << "not the picture the player left";
    }
    EXPECT_TRUE(WaitForIdle(5)) << "no update ran while suspended";
    x->Focus(window);
    keys->MoveTo(window.x + window.width - 8, window.y + window.height / 2);
  };
  loseTheFocus("a run");
  if (HasFatalFailure()) return;

  QuitTheRun();
  ASSERT_TRUE(WaitForPlayCount(1, 30)) << "the run went on and was quit";
  ASSERT_TRUE(WaitForMenu(&menu)) << "back at the menu";
  ASSERT_TRUE(WaitForStill(&menu)) << "the banner never left the menu";
  loseTheFocus("the main menu");
  if (HasFatalFailure()) return;
  EndByF4AtTheMenu();
}

// [SECTION] Game folders

// The sound that reaches OpenAL Soft's wave output, as 16-bit samples.
class HeardSound {
 public:
  explicit HeardSound(const ScratchDir& scratch) : scratch_(scratch) {
    scratch.Write("alsoft.ini", "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" + Wav() + "\n");
  }
  std::vector<std::string> Environment() const {
    return {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + scratch_.File("alsoft.ini")};
  }
  // True once a sample after the header is not silence.
  bool Heard() const {
    std::ifstream in(Wav(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 44; i < bytes.size(); ++i)
      if (bytes[i] != 0) return true;
    return false;
  }
  std::string Wav() const { return scratch_.File("out.wav"); }

 private:
  const ScratchDir& scratch_;
};

// Near-white glyphs of the menu's text in the lower left, where the main
// list stands; a game without its data draws only the two backdrop shapes.
double MenuText(const X11Image& s) {
  size_t n = 0, all = 0;
  for (int y = s.height / 2; y < s.height; ++y)
    for (int x = 0; x < s.width / 2; ++x, ++all) n += Near(s.At(x, y), {255, 255, 255}, 40);
  return static_cast<double>(n) / static_cast<double>(all);
}

// The game with its data copied into folders that are hard to name: each
// shows its menu with text and plays the loading jingle.
TEST_F(RealGameTest, FindsItsDataInAFolderOfAnyName) {
  const char* const folders[] = {
      "\xF0\x9F\xA6\x8B Kitemoth",  // an emoji: above U+FFFF
      "caf\xE9",                    // a Latin-1 byte: not UTF-8
      "Jeux vid\xC3\xA9o/Kite moth",  // spaces and accents
  };
  for (const char* name : folders) {
    SCOPED_TRACE(name);
    const std::string program = InstallCopy(true, name);
    std::filesystem::remove(scratch.File("out.wav"));
    HeardSound sound(scratch);
    ChildOptions options;
    options.set = sound.Environment();
    Launch(program, options);
    if (HasFatalFailure()) return;
    X11Image menu;
    ASSERT_TRUE(WaitForMenu(&menu)) << "no menu";
    ASSERT_TRUE(WaitForScreen([](const X11Image& s) { return MenuText(s) > 0.002; }, &menu, 20))
        << "the menu shows no text: the data was not found";
    EXPECT_TRUE(WaitFor([&] { return sound.Heard(); }, 30, 50)) << "the loading jingle was not heard";
    const ChildResult r = PressToEnd(XK_F4);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
}

}  // namespace
