// Sets an environment variable in the test's own process, the same way on
// Linux and Windows; each test is a process of its own, so nothing leaks.
#pragma once

#include <cstdlib>

inline void SetTestEnv(const char* name, const char* value, bool overwrite = true) {
#if defined(_WIN32)
  if (!overwrite && std::getenv(name)) return;
  _putenv_s(name, value);
#else
  setenv(name, value, overwrite ? 1 : 0);
#endif
}
