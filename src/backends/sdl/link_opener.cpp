/*
 * Checks a link's scheme and characters, then hands it to SDL or to a configured program started
 * in a child process. A pipe carries a failed start back to the parent, so Open can report it.
 * Children that did start are remembered by pid and collected later without blocking, on the next
 * spawn, on Reap and at destruction.
 */
#include "backends/sdl/link_opener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace pw {

bool LinkOpener::IsOpenable(std::string_view url) {
    auto hasScheme = [&](std::string_view scheme) {
        // Refuses a bare scheme and keeps url[i] in range: "mailto:" alone has 7 characters, and 7
        // <= 7 fails.
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!hasScheme("http://") && !hasScheme("https://") && !hasScheme("mailto:")) return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

LinkOpener::~LinkOpener() {
    // Reap does not block, so a program that is still running neither delays destruction nor is
    // stopped by it.
    Reap();
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Line("Link not opened: only http, https and mailto links are opened.");
        return false;
    }
    const std::string link(url);
    if (_program.empty()) {
        if (SDL_OpenURL(link.c_str()) == 0) return true;
        Log::Line(std::string("Link not opened: ") + SDL_GetError());
        return false;
    }
    return Spawn(link);
}

bool LinkOpener::Spawn(const std::string& url) {
    Reap();
    // Built before fork: the child may only make async-signal-safe calls.
    std::vector<char*> argv = {const_cast<char*>(_program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    // The pipe closes unread when exec succeeds; a failed exec writes its errno into it,
    // so a missing program is reported here instead of vanishing in the child.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        Log::Line("Link not opened: cannot start " + _program);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        execvp(argv[0], argv.data());
        int err = errno;
        (void)!write(pipeFds[1], &err, sizeof err);
        // _exit rather than exit: the child must not run the parent's exit handlers or flush its
        // copied stdio buffers.
        _exit(127);
    }
    // The parent's write end must go before the read, or the read would never see end of file
    // after a successful exec.
    close(pipeFds[1]);
    int childErrno = 0;
    ssize_t got = 0;
    if (pid > 0) {
        do {
            got = read(pipeFds[0], &childErrno, sizeof childErrno);
        } while (got < 0 && errno == EINTR);
    }
    close(pipeFds[0]);
    if (pid < 0 || got > 0) {
        if (pid > 0) waitpid(pid, nullptr, 0);
        Log::Line("Link not opened: cannot start " + _program +
                  (got > 0 ? std::string(": ") + std::strerror(childErrno) : std::string()));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void LinkOpener::Reap() {
    std::erase_if(_children, [](pid_t pid) {
        int status = 0;
        // 0 means still running and keeps the entry; a pid (collected) or -1 (nothing to wait for)
        // drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace pw
