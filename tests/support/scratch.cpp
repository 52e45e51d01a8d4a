/*
 * Gives each test a new empty temporary folder as its working directory, and on destruction goes
 * back to the former working directory and removes the folder with all it holds. POSIX makes the
 * folder with mkdtemp; Windows tries random names under the system temp path. Write, Read and
 * Names resolve names inside the folder through File.
 */
#include "support/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <random>
#else
#include <unistd.h>
#endif

ScratchDir::ScratchDir() {
#if defined(_WIN32)
  // No mkdtemp: a random name, which create_directory claims only if new.
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int tries = 0; path_.empty(); ++tries) {
    // create_directory returns false for a name already taken, so the loop tries another; after
    // 100 such names the process aborts.
    if (tries == 100) std::abort();
    const std::filesystem::path p = base / ("kitemoth-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(p)) path_ = p.generic_string();
  }
#else
  char tmpl[] = "/tmp/kitemoth-test-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  path_ = tmpl;
#endif
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  // Errors are swallowed so the destructor never throws; a folder that cannot be removed stays
  // behind unreported.
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(File(name), std::ios::binary) << bytes;
}

std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> ScratchDir::Names(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ignored;
  // An empty folder means the scratch folder itself; a missing folder leaves the list empty, since
  // the error is captured.
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? path_ : File(folder), ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
