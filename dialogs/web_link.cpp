// Opening web links in the user's browser.
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <thread>

#include "dialogs/start_screen.h"

extern char** environ;

bool isOpenableWebLink(const std::string& link) {
  if (link.empty() || link.size() > 511 || link[0] == '-') return false;
  for (unsigned char c : link)
    if (c < 0x21 || c == 0x7F) return false;
  auto startsWith = [&](const char* prefix) {
    const std::string p(prefix);
    if (link.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(link[i])) != p[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool openWebLink(const std::string& link) {
  if (!isOpenableWebLink(link)) return false;
  // The address is one argument of xdg-open; no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the launcher on a thread of its own so no zombie stays and nobody waits.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
