/*
 * Checks which URLs LinkOpener accepts and how an accepted one reaches the opener program. A small
 * shell script takes that program's place and writes its arguments to a file, which the test polls
 * for because the script runs as a process of its own. Refusals and failed starts show in the
 * return value, the runtime's log lines and the absence of that file.
 */
#include "backends/sdl/link_opener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/runtime.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

TEST(LinkOpener, OpensOnlyHttpHttpsAndMailto) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:teacher@example.org", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://x", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkOpener::IsOpenable(c.url), c.openable) << c.url;
}

// The opener program is a stand-in that writes down the arguments it was given.
struct Recorder {
    // The process id keeps test processes that run side by side out of each other's folder. dir
    // must stay declared first, since program and out are initialised from it.
    fs::path dir = fs::temp_directory_path() / ("pw-links-" + std::to_string(getpid()));
    fs::path program = dir / "opener";
    fs::path out = dir / "args";
    Recorder() {
        fs::create_directories(dir);
        // The script ends each argument with a bar, so two arguments a and b would read "a|b|". It
        // writes to a side file and renames it, because Args() waits only for the final name to
        // exist and could otherwise read half the text.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << out.string()
                               << ".tmp\"\nmv \"" << out.string() << ".tmp\" \"" << out.string()
                               << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    ~Recorder() { fs::remove_all(dir); }
    // The opener runs on its own; a busy machine may take seconds to start it, so the
    // bound is only there to end a test whose program never ran.
    std::string Args() {
        for (int i = 0; i < 6000 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST(LinkOpener, TheLinkReachesTheProgramAsOneArgumentThatNoShellReads) {
    Recorder rec;
    LinkOpener opener(rec.program.string());
    const std::string url = "https://example.org/a b;touch " + (rec.dir / "pwned").string() +
                            "$(touch " + (rec.dir / "pwned2").string() + ")'\"&x=`id`";
    EXPECT_TRUE(opener.Open(url));
    EXPECT_EQ(rec.Args(), url + "|");
    EXPECT_FALSE(fs::exists(rec.dir / "pwned"));
    EXPECT_FALSE(fs::exists(rec.dir / "pwned2"));
}

TEST(LinkOpener, ARefusedLinkOrAMissingProgramOpensNothingAndSaysSo) {
    Runtime rt;
    std::vector<std::string> lines;
    rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    Recorder rec;
    LinkOpener opener(rec.program.string());
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    LinkOpener missing((rec.dir / "no-such-opener").string());
    EXPECT_FALSE(missing.Open("https://example.org"));
    // An ASSERT, because the lines after it index the vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("only http, https and mailto"), std::string::npos);
    EXPECT_NE(lines[1].find("cannot start"), std::string::npos);
    // A wrongly started program would write its file a little later, so it gets 50 ms before the
    // absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(rec.out));
}

}  // namespace
}  // namespace pw
