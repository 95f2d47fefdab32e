// Opens links in the system's browser or mail program.
//
// Only http, https and mailto links are opened, even though Application::OpenURL has
// checked them already: the backend is the last place that could stop a link made of
// outside input. No shell ever sees a link: it goes either to SDL's URL call (which
// hands it to the system as one argument) or, when a program is configured, to that
// program started with fork and exec, the link its one argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace pw {

class LinkOpener {
  public:
    // `program` empty: SDL's URL call. Otherwise the program (looked up on PATH, as
    // "xdg-open" would be) that is given the link.
    explicit LinkOpener(std::string program = {}) : _program(std::move(program)) {}
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // False, with a log line, when the link is refused or nothing could be started.
    bool Open(std::string_view url);
    // Collects programs that have finished, so none is left a zombie.
    void Reap();

    // http://, https:// or mailto: (in any case), with something after it and no
    // control characters.
    static bool IsOpenable(std::string_view url);

  private:
    bool Spawn(const std::string& url);

    std::string _program;
    std::vector<pid_t> _children;
};

}  // namespace pw
