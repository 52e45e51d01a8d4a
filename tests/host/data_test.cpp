// Path resolution and file loading, data files' limits included (the
// state file has state_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/glfw_game.h"
#include "host/limits.h"
#include "support/child.h"
#include "support/scratch.h"

#if defined(_WIN32)
#include <windows.h>
#undef LoadString  // windows.h's macro for LoadStringA, not VxGame's
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The folder of this test program, as the system names it, with "/"
// between its parts.
std::string ProgramFolder() {
#if defined(_WIN32)
  wchar_t name[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
  return std::filesystem::path(std::wstring(name, n)).parent_path().generic_u8string();
#else
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
#endif
}

namespace fs = std::filesystem;

TEST(Paths, ApplicationPathIsTheExecutablesFolder) {
  struct Case {
    const char* exe;
    const char* dir;
  } cases[] = {
      {"C:\\Games\\K\\k.exe", "C:/Games/K"},
      {"/usr/games/kitemoth", "/usr/games"},
      {"kitemoth", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vxAppPathOf(c.exe), String(c.dir)) << c.exe;
}

TEST(Paths, SchemeResolvesBesideTheExecutable) {
  VxGlfwGame host;
  const String app(ProgramFolder().c_str());
  struct Case {
    const char* path;
    String expected;
  } cases[] = {
      {"quibex://data/gfx/a.png", app + "/data/gfx/a.png"},
      {"quibex://internal/s.txt", app + "/internal/s.txt"},
      {"quibex://external/x", app + "/external/x"},
      {"quibex://other/x", String()},
      {"quibex:x", String()},
      {"QUIBEX://data/a", String("QUIBEX://data/a")},  // case-sensitive
      {"./.quibexstate", String("./.quibexstate")},
      {"gfx/a.png", String("gfx/a.png")},
  };
  for (const Case& c : cases) EXPECT_EQ(host.PathToFilePath(c.path), c.expected) << c.path;
  EXPECT_EQ(host.OpenFile("quibex://other/x", "rb"), nullptr);
  EXPECT_EQ(host.OpenFile("quibex:x", "rb"), nullptr);
}

// A path in the test's own text: bytes on Linux; UTF-8 on Windows, where
// the system's names are UTF-16.
std::filesystem::path NativePath(const std::string& text) {
#if defined(_WIN32)
  return std::filesystem::u8path(text);
#else
  return std::filesystem::path(text);
#endif
}

// The program copied into folders whose names are not plain ASCII still
// finds the data folder beside it: the path the system gives is carried to
// the file calls byte for byte (on Windows, unit for unit).
TEST(Paths, DataIsFoundWhateverTheFolderIsCalled) {
  ScratchDir dir;
  const char* const folders[] = {
      "\xF0\x9F\xA6\x8B Kitemoth",  // a character above U+FFFF
#if defined(_WIN32)
      "caf\xC3\xA9",                   // Windows names are characters, never stray bytes
#else
      "caf\xE9",                       // Latin-1: not UTF-8 at all
#endif
      "Jeux vid\xC3\xA9o/Kite moth",   // spaces and accents
#if !defined(_WIN32)
      "\xED\xB2\x80 \xC0\xAF \xF4\x90\x80\x80",  // an encoded surrogate, an overlong '/', past U+10FFFF
#endif
  };
  const std::filesystem::path probe = std::filesystem::path(BuiltProgram("host_probe")).filename();
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    const std::filesystem::path bin = NativePath(dir.path()) / NativePath(folder);
    std::filesystem::create_directories(bin / "data");
    std::filesystem::copy_file(BuiltProgram("host_probe"), bin / probe);
    std::filesystem::permissions(bin / probe, std::filesystem::perms::owner_all);
#if defined(_WIN32)
    // Beside the program, as in the zip, or Windows will not start it.
    std::filesystem::copy_file(std::filesystem::path(BuiltProgram("host_probe")).parent_path() / "OpenAL32.dll",
                               bin / "OpenAL32.dll");
#endif
    std::ofstream(bin / "data" / "found.txt", std::ios::binary) << "found";
#if defined(_WIN32)
    const std::string program = (bin / probe).u8string();
#else
    const std::string program = (bin / probe).string();
#endif
    const ChildResult r = RunChild({program, "read-data", "found.txt"});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.out, "found\n") << r.err;
  }
}

TEST(Paths, FixDataPathAddsTheSchemeToBarePaths) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"gfx/a.png", "quibex://data/gfx/a.png"},
      {"./a.png", "./a.png"},
      {"/a.png", "/a.png"},
      {"C:/a.png", "C:/a.png"},
      {"quibex://data/x.png", "quibex://data/x.png"},
      {"a/b:/c", "quibex://data/a/b:/c"},
      {"tova_font.png", "quibex://data/tova_font.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(vx_data_FixDataPath(c.in), String(c.out)) << c.in;
}

TEST(Files, LoadDataAndLoadStringReadWholeFiles) {
  ScratchDir dir;
  VxGame host;
  std::string bytes(5000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  dir.Write("blob", bytes);
  int size = -5;
  auto data = host.LoadData("./blob", &size);
  ASSERT_TRUE(data);
  ASSERT_EQ(size, 5000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), bytes);

  size = -5;
  EXPECT_FALSE(host.LoadData("./missing", &size));
  EXPECT_EQ(size, -5);
  EXPECT_EQ(host.LoadString("./missing"), String());

  dir.Write("ints", std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF\x07", 9));
  FILE* f = host.OpenFile("./ints", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readInt(f), 1);
  EXPECT_EQ(readInt(f), -2);
  EXPECT_EQ(readInt(f), -1);  // one byte left
  std::fclose(f);
}

// Every way a data file is read, each with a real file of its kind from the
// generated data folder; true when the reader returned something.
struct Reader {
  const char* what;
  const char* sample;  // in the data folder
  const char* as;      // the name it is read under
  std::function<bool(VxGlfwGame&, const String&)> read;
};

std::vector<Reader> Readers() {
  auto image = [](VxGlfwGame& host, const String& path) {
    int w = 0, h = 0, d = 0;
    unsigned char* pixels = host.LoadImageData(path, &w, &h, &d);
    std::free(pixels);
    return pixels != nullptr;
  };
  auto sound = [](VxGlfwGame& host, const String& path) {
    int length = 0, channels = 0, format = 0, hertz = 0;
    unsigned char* samples = host.LoadAudioData(path, &length, &channels, &format, &hertz);
    std::free(samples);
    return samples != nullptr;
  };
  auto data = [](VxGlfwGame& host, const String& path) {
    int size = 0;
    return host.LoadData(path, &size) != nullptr;
  };
  auto text = [](VxGlfwGame& host, const String& path) { return !host.LoadString(path).Empty(); };
  return {
      {"image", "tova_font.png", "f.png", image},  {"WAV sound", "common/098.wav", "s.wav", sound},
      {"Ogg tune", "507/sfx/Xcited.ogg", "t.ogg", sound}, {"data", "common/098.wav", "d.bin", data},
      {"text", "common/098.wav", "t.txt", text},
  };
}

std::string DataSample(const char* name) { return std::string(KITEMOTH_BINARY_DIR) + "/data/" + name; }

// A FIFO, a device or a folder under a data file's name reads as missing,
// at once: a FIFO with no writer used to hang the start in open.
TEST(Files, DataReadsTakeOnlyRegularFiles) {
#if !defined(_WIN32)
  alarm(60);  // a read that blocks fails the test instead of hanging it
#endif
  ScratchDir dir;
  VxGlfwGame host;
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.what);
    const std::string path = dir.File(r.as);
    fs::copy_file(DataSample(r.sample), path);
    EXPECT_TRUE(r.read(host, path.c_str())) << "the real file";
    const std::pair<const char*, std::function<void()>> specials[] = {
#if !defined(_WIN32)
        {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
#endif
        {"folder", [&] { fs::create_directory(path); }},
    };
    for (const auto& [kind, make] : specials) {
      fs::remove_all(path);
      make();
      EXPECT_FALSE(r.read(host, path.c_str())) << kind;
    }
    fs::remove_all(path);
  }
#if !defined(_WIN32)
  alarm(0);
#endif
}

// Past the data-file limit a file reads as missing before any of it is
// read: the real files padded with a hole one byte past it. LoadData
// still takes a file of exactly the limit.
TEST(Files, DataFilesPastTheSizeLimitReadAsMissing) {
  ScratchDir dir;
  VxGlfwGame host;
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.what);
    const std::string path = dir.File(r.as);
    fs::copy_file(DataSample(r.sample), path);
    fs::resize_file(path, kVxMaxDataFileBytes + 1);
    EXPECT_FALSE(r.read(host, path.c_str()));
  }
  fs::resize_file(dir.File("d.bin"), kVxMaxDataFileBytes);
  int size = 0;
  EXPECT_TRUE(host.LoadData(dir.File("d.bin").c_str(), &size));
  EXPECT_EQ(size, kVxMaxDataFileBytes);
}

TEST(Date, FillsAsMuchAsTheArrayHolds) {
  VxGame host;
  std::vector<int> none;
  host.GetDate(none);
  std::vector<int> three(3, -1);
  host.GetDate(three);
  EXPECT_GE(three[0], 2024);
  EXPECT_GE(three[1], 1);
  EXPECT_LE(three[1], 12);
  EXPECT_GE(three[2], 1);
  EXPECT_LE(three[2], 31);
  std::vector<int> nine(9, -1);
  host.GetDate(nine);
  EXPECT_EQ(nine[6], 0);
  EXPECT_EQ(nine[7], -1);
  EXPECT_EQ(nine[8], -1);
}

}  // namespace
