// Bad input stops the build with one line naming the file, the line and the problem,
// and leaves no asset behind for the line that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content_fixture.h"
#include "process.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

// Runs the content build on deliberately bad input and checks the text it fails with and what it
// leaves in the pack. Each test sets up a fixture, writes manifests or art into its content
// folder, sometimes swaps a program or folder in its options, and then compares the failure line
// with the expected one. Malformed lines are driven from a table of these rows; the other tests
// cover programs that fail or are missing, links that lead outside, and the command-line tool.
// Where a test needs an asset to exist first, it builds once with good input before breaking
// something.
struct BadLine {
    const char* name;
    const char* file;
    const char* text;
    const char* expected;       // after "CONTENT/file:"
    const char* svg = nullptr;  // written as the set's art/fluentui-emoji/x.svg
};

constexpr char Song[] = "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t3\n";

// Each expected text starts with the line number in the written file, and comment and blank lines
// count: in the first row the bad entry follows "# voices" and an empty line, so it is reported at
// 3. A clash between two lines is reported at the later one, as with the path made twice, at 2. A
// song that lacks a setting has no line to blame and is reported at 1.
const BadLine BadLines[] = {
    {"too few columns", "voices.tsv", "# voices\n\na/b\tteacher\n",
     "3: expected a resource path, a voice and the text separated by tabs, found 2 columns"},
    {"spaces for tabs", "voices.tsv", "a/b teacher Hello\n",
     "1: expected a resource path, a voice and the text separated by tabs, found 1 column (are the "
     "tabs spaces?)"},
    {"empty column", "voices.tsv", "a/b\t\tHello\n", "1: column 2 is empty"},
    {"unknown voice", "voices.tsv", "a/b\tgranny\tHello\n",
     "1: unknown voice \"granny\" (known: teacher, narrator, boy, girl, woman, man)"},
    {"path leaves the pack", "voices.tsv", "a/../../b\tboy\tHi\n",
     "1: the resource path must stay inside the pack (no . or .. folders)"},
    {"absolute path", "sounds.tsv", "/tmp/click\tclick\n",
     "1: the resource path must be relative to the pack"},
    {"same path twice", "voices.tsv", "a/b\tboy\tHi\na/b\tgirl\tHi\n",
     "2: \"a/b.wav\" is already made by "},
    {"not UTF-8", "voices.tsv", "a/b\tboy\tH\xE9llo\n", "1: not valid UTF-8 text"},
    {"emoji not in the font", "pictures.tsv", "a/root\t\xF0\x9F\xAB\x9C\n",
     "1: U+1FADC is not in the emoji font"},
    {"text for an emoji", "pictures.tsv", "a/cat\tcat\n",
     "1: \"cat\" is not an emoji; write word:TEXT for a word card or draw:NAME for a drawing"},
    {"unknown drawing", "pictures.tsv", "a/x\tdraw:papaya\n", "1: unknown drawing \"papaya\""},
    {"bad style", "pictures.tsv", "a/x\tword:hi\t#12345\n", "1: unknown style \"#12345\""},
    {"word too long", "pictures.tsv", "a/x\tword:supercalifragilisticexpialidocious words\n",
     "1: the word is too long for a card"},
    {"unknown sound", "sounds.tsv", "a/x\tbeep\n", "1: unknown sound \"beep\""},
    {"song onset not a number", "songs/s.song", "path\tsongs/s\n1,5\tgirl\tHi\n",
     "2: the onset \"1,5\" is not a number of seconds"},
    {"song onset past the end", "songs/s.song",
     "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t3\n3.5\tgirl\tHi\n",
     "5: the onset is past the song's length"},
    {"song line past the end", "songs/s.song",
     "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t3\n2.5\tgirl\tHello there, how are you?\n",
     "5: the line runs past the song's length"},
    {"song without chords", "songs/s.song", "path\tsongs/s\ntempo\t100\nlength\t3\n",
     "1: the song has no chords setting"},
    {"unknown chord", "songs/s.song", "chords\tC H\n", "1: unknown chord \"H\""},
    {"set picture leaving its folder", "pictures.tsv", "a/x\tfluent:../../scenes/x\n",
     "1: a picture's name is lower-case letters, digits and '-' only"},
    {"set picture with a folder", "pictures.tsv", "a/x\tfluent:/etc/hosts\n",
     "1: a picture's name is lower-case letters, digits and '-' only"},
    {"set picture missing", "pictures.tsv", "a/x\tfluent:rooster\n",
     "1: the set has no art/fluentui-emoji/rooster.svg (add it with scripts/import-art.sh "
     "fluent rooster)"},
    {"set picture not SVG", "pictures.tsv", "a/x\tfluent:x\n",
     "1: art/fluentui-emoji/x.svg: the SVG does not read: ", "not <svg> at all"},
    {"size too large", "pictures.tsv", "a/x\tword:hi\tsize:1500\n",
     "1: size:N takes the side the picture is shown at, 16 to 1024 pixels"},
    {"size not a number", "pictures.tsv", "a/x\tword:hi\tsize:big\n", "1: size:N takes the side"},
    {"size of a drawing", "pictures.tsv", "a/x\tdraw:star\tsize:96\n",
     "1: a drawing is always 256 x 256; it takes no size"},
    {"bare word card", "pictures.tsv", "a/x\tword:hi\tbare\n",
     "1: only an emoji or a set's picture can be bare"},
    {"tinted word card", "pictures.tsv", "a/x\tword:hi\ttint:#FF0000\n",
     "1: only a set's picture can be tinted"},
    {"tint without a colour", "pictures.tsv", "a/x\tfluent:x\ttint:red\n",
     "1: tint:#RRGGBB takes a colour"},
    // Size, card and tint may differ; the drawing may not. Scene names (cat_1) are free.
    {"two pictures of a word", "pictures.tsv",
     "a/cat\tword:cat\tsize:96\nb/cat_1\tword:kitten\nc/cat?\tword:cat\t#FFFFFF\nd/"
     "cat\tword:puss\n",
     "4: \"cat\" is drawn as word:puss here but as word:cat at "},
    {"letter card with one picture", "pictures.tsv", "a/A\tcard:Aa apple=fluent:x\n",
     "1: card: takes the letters and two pictures, each WORD=SET:NAME"},
    {"letter card of no set", "pictures.tsv", "a/A\tcard:Aa apple=clipart:x ant=fluent:x\n",
     "1: \"clipart\" is no art set"},
    // A letter card's pictures are its words' pictures: the same as everywhere else.
    {"letter card drawing a word another way", "pictures.tsv",
     "a/ant\tword:ant\nb/A\tcard:Aa apple=fluent:y ant=fluent:z\n",
     "2: \"ant\" is drawn as fluent:z here but as word:ant at "},
    {"not a note", "songs/s.song", "path\tsongs/s\n1\tgirl\tHi\tC4 H2\n",
     "2: \"H2\" is not a note (such as C4, F#3, Bb4, G4:2 or E4:0.5)"},
    {"notes for other syllables", "songs/s.song",
     "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t3\n0.5\tgirl\tHello\tC4\n",
     "5: the words are sung in 2 syllables ("},
    {"sung line without room", "songs/s.song",
     "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t3\n0.5\tgirl\tHi\tC4\n0.55\tboy\tHo\n",
     "5: the next line starts too soon after this one to sing it"},
};

TEST(BuildErrors, AMalformedLineStopsTheBuildWithItsFileAndLine) {
    for (const BadLine& bad : BadLines) {
        // The checks in this loop are EXPECTs, so a failing row does not stop the later ones, and
        // the trace tells which row failed.
        SCOPED_TRACE(bad.name);
        ContentFixture fixture;
        fixture.Write(bad.file, bad.text);
        // Rows without an svg leave the picture missing on purpose or expect a complaint about
        // something else on the line, such as the tint that is no colour.
        if (bad.svg) fixture.Write("art/fluentui-emoji/x.svg", bad.svg);
        const std::string prefix = fixture.Content(bad.file).string() + ":";
        const std::string line = fixture.FailureLine();
        // Only the beginning is compared, because some messages go on with text the table leaves
        // out: "already made by " is followed by more that is not checked here. A failure line
        // shorter than the expected text simply compares unequal, since substr from 0 stops at the
        // end.
        EXPECT_EQ(line.substr(0, prefix.size() + std::string(bad.expected).size()),
                  prefix + bad.expected);
        // The comparison above sees only the start of the message, so a second line further on
        // would slip past it without this check.
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// Builds a clip successfully, then changes its text and breaks one program, so that the second
// build must make the clip again and fail. The old recording no longer matches the line, so it has
// to go as well.
TEST(BuildErrors, AFailingProgramNamesTheLineAndRemovesTheOldAsset) {
    struct Case {
        const char* name;
        // Pointer to the member of Programs that this case replaces. The member and the name in
        // the message can differ: piper is started through python, so breaking python is reported
        // as a piper failure.
        std::string Programs::*program;
        const char* voice;
        const char* expected;
    };
    const Case cases[] = {
        {"piper", &Programs::python, "teacher", "piper failed: exit status 1"},
        {"sox", &Programs::sox, "teacher", "sox failed: exit status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture fixture;
        const std::string voice = c.voice;
        fixture.Write("voices.tsv", "# one clip\nclips/hello\t" + voice + "\tHello\n");
        // Without a good first build and the clip it makes, the final check that the clip is gone
        // would pass without proving anything. An ASSERT leaves the whole test, so the cases after
        // it are not run either.
        ASSERT_TRUE(fixture.Build().Ok());
        ASSERT_TRUE(fs::exists(fixture.Pack("clips/hello.wav")));

        fixture.Write("voices.tsv", "# one clip\nclips/hello\t" + voice + "\tHello again\n");
        // The program exists and starts, but exits with status 1 at once, which is where "exit
        // status 1" in the expected text comes from.
        fixture.options.programs.*c.program = "/bin/false";
        EXPECT_EQ(fixture.FailureLine(),
                  fixture.Content("voices.tsv").string() + ":2: " + c.expected);
        EXPECT_FALSE(fs::exists(fixture.Pack("clips/hello.wav")));
    }
}

// A program that cannot be started has no exit status, so the message carries the system's reason
// instead, unlike the failing programs above.
TEST(BuildErrors, AMissingProgramIsNamed) {
    ContentFixture fixture;
    fixture.Write("voices.tsv", "clips/hello\twoman\tHello\n");
    fixture.options.programs.python = "/nonexistent/python";
    EXPECT_EQ(fixture.FailureLine(),
              fixture.Content("voices.tsv").string() +
                  ":1: piper could not be started: No such file or directory");
}

TEST(BuildErrors, AMissingVoiceModelIsNamed) {
    ContentFixture fixture;
    fixture.Write("voices.tsv", "clips/hello\tgirl\tHello\n");
    // Only the folder is replaced; the model's file name in the message follows from the voice
    // "girl" in the manifest.
    fixture.options.programs.voiceModels = "/nonexistent";
    EXPECT_EQ(fixture.FailureLine(),
              fixture.Content("voices.tsv").string() +
                  ":1: no voice model /nonexistent/en_US-ljspeech-medium.onnx"
                  " (scripts/install-deps.sh fetches the voices)");
}

// The link's target is a well-formed SVG still inside the content folder, so neither its text nor
// the content folder's boundary can explain the refusal: a picture must stay within its own set's
// folder.
TEST(BuildErrors, ASetPictureLinkedFromOutsideItsFolderIsRefused) {
    ContentFixture fixture;
    fixture.Write("outside.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'/>");
    // create_symlink does not make parent folders, so the set's folder has to exist before the
    // link is put in it.
    fixture.Write("art/fluentui-emoji/.keep", "");
    fs::create_symlink(fixture.Content("outside.svg"), fixture.Content("art/fluentui-emoji/x.svg"));
    fixture.Write("pictures.tsv", "a/x\tfluent:x\n");
    const std::string line = fixture.FailureLine();
    // Two paths are expected: the manifest line that asked for the picture, then the link itself.
    EXPECT_EQ(line, fixture.Content("pictures.tsv").string() +
                        ":1: " + fixture.Content("art/fluentui-emoji/x.svg").string() +
                        " leads out of the set's folder");
    EXPECT_FALSE(fs::exists(fixture.Pack("a/x.png")));
}

// A link in the content folder is shipped only when it stays inside; one that leads out
// stops the build, naming the link, and nothing it names reaches the pack.
TEST(BuildErrors, ALinkThatLeadsOutOfTheContentFolderIsRefused) {
    struct Case {
        const char* name;
        const char* link;    // under the content folder
        const char* target;  // under the fixture's root; "content/..." stays inside
        bool refused;
    };
    // The third target is never created, so a dangling link must be refused too, not skipped. The
    // last case shows that links are not refused as such: one that stays inside builds normally.
    const Case cases[] = {
        {"a file outside", "data/leak.txt", "secret.txt", true},
        {"a folder outside", "data/leaks", "secrets", true},
        {"a missing file outside", "data/gone.txt", "nothing-here", true},
        {"a file inside", "data/copy.txt", "content/data/real.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture fixture;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the build runs.
        std::ofstream(fixture.root / "secret.txt") << "secret";
        fs::create_directories(fixture.root / "secrets");
        std::ofstream(fixture.root / "secrets" / "a.txt") << "secret";
        // Serves as the target of the inside link, and also puts the data folder in place for the
        // links made next.
        fixture.Write("data/real.txt", "real");
        fs::create_symlink(fixture.root / c.target, fixture.Content(c.link));
        if (c.refused) {
            // No manifest line is involved here, so the message has the link's path and no line
            // number.
            EXPECT_EQ(fixture.FailureLine(), fixture.Content(c.link).string() +
                                                 ": the link leads out of the content folder");
            EXPECT_FALSE(fs::exists(fixture.Pack(c.link)));
        } else {
            ASSERT_TRUE(fixture.Build().Ok());
            // Reading through the pack's path checks that the target's contents arrived under the
            // link's name.
            EXPECT_EQ(ReadBytes(fixture.Pack(c.link)), "real");
        }
    }
}

// The command line prints the one line on stderr and fails, so the build stops.
TEST(BuildErrors, TheToolPrintsOneLine) {
    ContentFixture fixture;
    fixture.Write("pictures.tsv", "a/cat\t\xF0\x9F\x90\xB1\na/root\t\xF0\x9F\xAB\x9C\n");
    const fs::path errors = fixture.root / "stderr.txt";
    const Status failed =
        RunProgram("pw-content", PW_CONTENT_TOOL,
                   {"build", "--content", fixture.options.contentDir.string(), "--pack",
                    fixture.options.packDir.string(), "--cache", fixture.options.cacheDir.string()},
                   errors);
    // The status is true when the run failed, the opposite sense to Ok() on a build.
    ASSERT_TRUE(failed);
    // The whole of stderr is compared, with its final newline, so extra output before or after the
    // message fails the test.
    EXPECT_EQ(ReadBytes(errors),
              fixture.Content("pictures.tsv").string() + ":2: U+1FADC is not in the emoji font\n");
}

}  // namespace
}  // namespace pw::content::testing
