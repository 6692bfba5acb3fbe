// The real program under the test's X display, driven as a user would.
#include "app/help_panel.h"
#include "lib/private_display.h"
#include "support/child_process.h"
#include "support/directory_names.h"
#include "support/temporary_directory.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Everything a normal run prints when no parameter key is touched.
const char* const kTranscript = "Starting bsp.\n"
                                "Initiating SDL......OK.\n"
                                "Initiating openGL...OK.\n"
                                "Video card supports GL_ARB_vertex_buffer_object.\n"
                                "Video card supports GL_ARB_shading_language.\n"
                                "Video card supports GL_EXT_framebuffer_object.\n"
                                "Loading Shader file:'.\\ressources\\vert_simpleTexture.glsl'.\n"
                                "Loading Shader file:'.\\ressources\\frag_simpleTexture.glsl'.\n"
                                "Loading OBJ file:'.\\ressources\\TENSO.OBJ'.\n"
                                "\t'TENSO.OBJ' will use Binary Space Partition.\n"
                                "Loading OBJ file:'.\\ressources\\IKAL.OBJ'.\n"
                                "Loading OBJ file:'.\\ressources\\SKY1.OBJ'.\n"
                                "Loading OBJ file:'.\\ressources\\SKY2.OBJ'.\n"
                                "Ending bsp.\n";

// Each test gets a display of its own, because gtest builds a new fixture object per test. The
// order of the members matters: x is built from server.name(), so server must be declared first.
// Destruction runs the other way, so the session goes before the server it talks to.
class ProgramTest : public ::testing::Test {
  protected:
    PrivateDisplay server;
    XSession x{server.name()};
    // The members are already built when this runs. The server is checked first, so that a display
    // that did not start is reported as that and not as a failed connection. A fatal failure here
    // makes gtest skip the test body.
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(x.connected());
    }
};

enum class Ending { KeyQ, KeyEscape, CloseRequest };

// The name is used both to print the case and as the last part of the test's name, so names must
// be unique within the suite and made of letters, digits or underscores.
struct EndingCase {
    const char* name;
    Ending ending;
};

// gtest would otherwise print the parameter as raw bytes, padding included.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

// ProgramTest is already a gtest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class ProgramEnding : public ProgramTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ProgramEnding, PrintsTheTranscriptAndEndsWithStatusZero) {
    ChildProcess program({QUORVEL_BINARY}, QUORVEL_SOURCE_DIR, {"DISPLAY=" + server.name()});
    unsigned long window = x.waitForWindow("Quorvel", 120);
    ASSERT_NE(window, 0ul) << program.out() << program.err();

    // The size also matters for the pointer move below: 512, 384 is the middle of a window of 1024
    // by 768.
    XSession::Geometry g = x.geometry(window);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    EXPECT_EQ(x.title(window), "Quorvel");
    EXPECT_EQ(x.iconTitle(window), "Quorvel");

    // The window appears before the scene has loaded, and the program reads the key
    // state once a frame: the user holds the key until the program has ended.
    x.movePointer(window, 512, 384);
    // Stays null for the close request, so the press and the release below are both skipped. For
    // the two keys both are sent, with the wait between them.
    const char* key = nullptr;
    switch (GetParam().ending) {
    case Ending::KeyQ:
        key = "q";
        break;
    case Ending::KeyEscape:
        key = "Escape";
        break;
    case Ending::CloseRequest:
        x.sendCloseRequest(window);
        break;
    }
    if (key) x.pressKey(key);
    int status = program.wait(120);
    if (key) x.releaseKey(key);
    EXPECT_EQ(status, 0);
    // The whole output is compared, so a missing, extra or reordered line fails. It is read after
    // the wait, when the closing "Ending bsp." has been printed.
    EXPECT_EQ(program.out(), kTranscript);
    EXPECT_EQ(program.err(), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEnding,
                         ::testing::Values(EndingCase{"q", Ending::KeyQ},
                                           EndingCase{"Escape", Ending::KeyEscape},
                                           EndingCase{"close", Ending::CloseRequest}),
                         [](const auto& info) { return std::string(info.param.name); });

// Run from a folder without ressources/: one line says where the files were looked for,
// then every file is missing as it would be one by one, and the program runs on.
TEST_F(ProgramTest, WithoutAResourceDirectoryNamesWhereItLookedAndRunsOn) {
    // Declared before the child process, so it is destroyed after it: the program's working
    // directory must exist while the program runs. An empty path means that the directory could
    // not be made.
    const TemporaryDirectory elsewhere("elsewhere");
    ASSERT_FALSE(elsewhere.path.empty());
    const std::string& folder = elsewhere.path;
    ChildProcess program({QUORVEL_BINARY}, folder, {"DISPLAY=" + server.name()});
    unsigned long window = x.waitForWindow("Quorvel", 120);
    ASSERT_NE(window, 0ul) << program.out() << program.err();
    x.movePointer(window, 512, 384);
    x.pressKey("q");
    int status = program.wait(120);
    x.releaseKey("q");
    EXPECT_EQ(status, 0);
    // Built in the order in which the models are loaded. Each model gives three lines: the
    // attempt, the failure and the system's reason. TENSO.OBJ gives a fourth, in which the model's
    // name is empty because nothing was read.
    std::string missing;
    for (const char* name : {"TENSO.OBJ", "IKAL.OBJ", "SKY1.OBJ", "SKY2.OBJ"}) {
        std::string path = std::string(".\\ressources\\") + name;
        missing += "Loading OBJ file:'" + path + "'.\nCould not load OBJ file:'" + path + "'\n" +
                   path + ": No such file or directory\n";
        // The name is wrapped in a std::string so that == compares the text; between two char
        // pointers it would compare addresses.
        if (std::string(name) == "TENSO.OBJ") missing += "\t'' will use Binary Space Partition.\n";
    }
    // The build's own program also looks beside its executable, as an installed one does.
    std::string installed = std::string(QUORVEL_BINARY);
    // Cuts the program's name, then the folder that holds it: /b/bin/quorvel becomes /b/bin, then
    // /b, and the result is /b/share/quorvel/ressources/. The path of the binary must therefore
    // have at least two folders' worth of slashes to cut at.
    installed = installed.substr(0, installed.rfind('/'));
    installed = installed.substr(0, installed.rfind('/')) + "/share/quorvel/ressources/";
    EXPECT_EQ(program.out(),
              "Starting bsp.\n"
              "Initiating SDL......OK.\n"
              "Initiating openGL...OK.\n"
              "Video card supports GL_ARB_vertex_buffer_object.\n"
              "Video card supports GL_ARB_shading_language.\n"
              "Video card supports GL_EXT_framebuffer_object.\n"
              "No resource directory '.\\ressources\\' in the working directory '" +
                  folder + "', nor the installed one '" + installed +
                  "': shaders, models and textures will be missing.\n"
                  "Loading Shader file:'.\\ressources\\vert_simpleTexture.glsl'.\n"
                  "Could not load Shader file:'.\\ressources\\vert_simpleTexture.glsl'\n"
                  ".\\ressources\\vert_simpleTexture.glsl: No such file or directory\n"
                  "Loading Shader file:'.\\ressources\\frag_simpleTexture.glsl'.\n"
                  "Could not load Shader file:'.\\ressources\\frag_simpleTexture.glsl'\n"
                  ".\\ressources\\frag_simpleTexture.glsl: No such file or directory\n" +
                  missing + "Ending bsp.\n");
    EXPECT_EQ(program.err(), "");
}

// The search goes on after the inserted text, so `to` may contain `from`. The installed test needs
// this: it puts a line before "Ending bsp.\n" by replacing that text with one that ends in it, and
// searching the inserted text again would not end. `from` must not be empty, since an empty string
// is found at every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// xdotool's "key" presses and releases at once, as a quick tap does: far shorter than a
// frame of the program under llvmpipe.
void tap(const std::string& display, const char* key) {
    // Returns when xdotool has ended, so the press and the release have both been sent by then. No
    // window is named, so the key goes to the one that has the input focus on that display. A
    // failure is recorded but does not stop the calling test.
    ChildProcess xdotool({"xdotool", "key", key}, "/", {"DISPLAY=" + display});
    EXPECT_EQ(xdotool.wait(30), 0) << xdotool.err();
}

// Waits up to `seconds` for `count` files in `directory`; returns how many there are.
size_t waitForFiles(const std::string& directory, size_t count, double seconds) {
    // A steady clock, so that a change of the system time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Polling begins before the program has made its screenshot folder, so namesIn must count a
    // folder that does not exist yet as holding no files.
    while (namesIn(directory).size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Counts afresh, so the result can be below `count` when the time has run out, or above it
    // when more files turn up. Callers compare for equality to catch both.
    return namesIn(directory).size();
}

// What the program finds where it is started: no ressources/ at all, an empty one, one with a
// single model of the scene beside an unrelated file, or a link to the real scene. Only the last
// should be read in place of the installed data.
enum class WorkingFolder { bare, emptyRessources, otherRessources, scene };

struct InstalledCase {
    const char* name;
    WorkingFolder folder;
};

// Must stay in the namespace of InstalledCase: gtest finds it through the type of its argument,
// and would print raw bytes without it.
void PrintTo(const InstalledCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramInstalled : public ProgramTest, public ::testing::WithParamInterface<InstalledCase> {};

// The program as installed: PREFIX/bin/quorvel with the data in PREFIX/share/quorvel/
// ressources (a link to the scene here), started from a folder in a home of the test's
// own. Only a ressources/ that holds the scene's models is read, and printed as always;
// with any other the installed data are, and F12 saves into the user's pictures folder
// rather than beside the working directory.
TEST_P(ProgramInstalled, ReadsTheInstalledDataUnlessTheWorkingDirectoryHoldsTheScene) {
    const TemporaryDirectory installed("installed", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(installed.path.empty());
    const std::string& prefix = installed.path;
    const std::string home = prefix + "/home";
    const std::string folder = home + "/work";
    // Parents come before their children, since mkdir makes one level at a time: /share before
    // /share/quorvel, /home before /home/work. The link made below needs /share/quorvel to exist.
    for (const char* made : {"/bin", "/share", "/share/quorvel", "/home", "/home/work"})
        ASSERT_EQ(mkdir((prefix + made).c_str(), 0755), 0);
    const std::string scene = std::string(QUORVEL_SOURCE_DIR) + "/ressources";
    ASSERT_EQ(symlink(scene.c_str(), (prefix + "/share/quorvel/ressources").c_str()), 0);
    switch (GetParam().folder) {
    case WorkingFolder::bare:
        break;
    case WorkingFolder::emptyRessources:
        ASSERT_EQ(mkdir((folder + "/ressources").c_str(), 0755), 0);
        break;
    case WorkingFolder::otherRessources:
        // One of the scene's models is not the scene.
        ASSERT_EQ(mkdir((folder + "/ressources").c_str(), 0755), 0);
        std::ofstream(folder + "/ressources/TENSO.OBJ") << "v 0 0 0\n";
        std::ofstream(folder + "/ressources/facture.pdf") << "%PDF-1.4\n";
        break;
    case WorkingFolder::scene:
        ASSERT_EQ(symlink(scene.c_str(), (folder + "/ressources").c_str()), 0);
        break;
    }
    // A copy, not a link: the program finds itself through what the kernel ran.
    const std::string program = prefix + "/bin/quorvel";
    // cp keeps the execute permission that the copy needs to be started. The quotes let the paths
    // hold spaces, but neither path may hold a single quote. system returns 0 only when the shell
    // ran and cp succeeded.
    ASSERT_EQ(std::system(("cp '" QUORVEL_BINARY "' '" + program + "'").c_str()), 0);

    // Decides three expectations together: the folder the screenshot lands in, the way its path is
    // printed, and the folder named in the loading lines.
    const bool fromScene = GetParam().folder == WorkingFolder::scene;
    // HOME points into the test's directory and XDG_CONFIG_HOME is emptied, so that the settings
    // of whoever runs the tests do not decide where the pictures folder is.
    ChildProcess run({program}, folder,
                     {"DISPLAY=" + server.name(), "HOME=" + home, "XDG_CONFIG_HOME="});
    unsigned long window = x.waitForWindow("Quorvel", 120);
    ASSERT_NE(window, 0ul) << run.out() << run.err();
    x.movePointer(window, 512, 384);
    const std::string shots = fromScene ? folder + "/screenshots" : home + "/Pictures";
    tap(server.name(), "F12");
    // The file must be there before q is sent. It shows that the scene has loaded and frames are
    // running, and namesIn(shots)[0] below needs at least one name. The test stops here if the
    // count is wrong.
    ASSERT_EQ(waitForFiles(shots, 1, 120), 1u) << run.out() << run.err();
    tap(server.name(), "q");
    EXPECT_EQ(run.wait(120), 0);
    // With the scene in the working folder the path is printed relative, as screenshots/NAME;
    // otherwise it is the full path below home/Pictures. The name itself is taken from the disk,
    // as the test does not know it beforehand.
    const std::string shot = (fromScene ? "screenshots/" : shots + "/") + namesIn(shots)[0];
    const std::string transcript =
        replaceAll(kTranscript, "Ending bsp.\n", "Screenshot saved: " + shot + "\nEnding bsp.\n");
    // For installed data only the folder in the loading lines changes: '.\ressources\IKAL.OBJ'
    // becomes PREFIX/share/quorvel/ressources/IKAL.OBJ. The line on Binary Space Partition names
    // the model without a folder and stays as it is. No line about a missing resource directory is
    // expected in either case.
    EXPECT_EQ(run.out(), fromScene ? transcript
                                   : replaceAll(transcript, ".\\ressources\\",
                                                prefix + "/share/quorvel/ressources/"));
    EXPECT_EQ(run.err(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Places, ProgramInstalled,
    ::testing::Values(InstalledCase{"FromAFolderWithoutRessources", WorkingFolder::bare},
                      InstalledCase{"FromAnEmptyRessources", WorkingFolder::emptyRessources},
                      InstalledCase{"FromRessourcesWithoutTheScene",
                                    WorkingFolder::otherRessources},
                      InstalledCase{"FromAFolderWithTheScene", WorkingFolder::scene}),
    [](const auto& info) { return std::string(info.param.name); });

// Run from a folder of its own, so that screenshots/ is the test's alone.
TEST_F(ProgramTest, EveryTapOfF12SavesAScreenshotAndOneTapOfQQuits) {
    const TemporaryDirectory taps("taps", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(taps.path.empty());
    const std::string& folder = taps.path;
    ASSERT_EQ(symlink((std::string(QUORVEL_SOURCE_DIR) + "/ressources").c_str(),
                      (folder + "/ressources").c_str()),
              0);
    ChildProcess program({QUORVEL_BINARY}, folder, {"DISPLAY=" + server.name()});
    unsigned long window = x.waitForWindow("Quorvel", 120);
    ASSERT_NE(window, 0ul) << program.out() << program.err();
    x.movePointer(window, 512, 384);
    const std::string shots = folder + "/screenshots";
    // The first screenshot says the frames run: the window shows before the scene loads.
    tap(server.name(), "F12");
    ASSERT_EQ(waitForFiles(shots, 1, 120), 1u) << program.out() << program.err();
    // Starts at 1 because the first screenshot has been taken above: 1 + 9 taps make the 10
    // expected below. The pause keeps the taps apart, so each should give a file of its own.
    for (int i = 1; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tap(server.name(), "F12");
    }
    EXPECT_EQ(waitForFiles(shots, 10, 60), 10u);
    tap(server.name(), "q");
    EXPECT_EQ(program.wait(60), 0);
    // Counted again once the program has ended: a tap that saved twice could add an eleventh file
    // after the wait above had returned. The lines in the output are then counted too, so that
    // files and messages must agree.
    EXPECT_EQ(namesIn(shots).size(), 10u);
    const std::string out = program.out();
    size_t saved = 0;
    for (size_t at = 0; (at = out.find("Screenshot saved: screenshots/", at)) != std::string::npos;
         ++at)
        ++saved;
    EXPECT_EQ(saved, 10u) << out;
    EXPECT_NE(out.find("Ending bsp.\n"), std::string::npos) << out;
    EXPECT_EQ(program.err(), "");
}

// `where` is the part of the message that depends on the display: the display's name in quotes, or
// a remark that DISPLAY is not set. The second case passes an empty DISPLAY, which is expected to
// count as unset.
struct NoWindowCase {
    const char* name;
    std::vector<std::string> environment;
    std::string where;
};

void PrintTo(const NoWindowCase& c, std::ostream* os) {
    *os << c.name;
}

// Not built on ProgramTest, since these cases need no X server.
class ProgramWithoutWindow : public ::testing::TestWithParam<NoWindowCase> {};

// One line names the display and SDL's reason, and the program ends before any GL.
TEST_P(ProgramWithoutWindow, SaysSoOnceAndEndsWithStatusOne) {
    ChildProcess program({QUORVEL_BINARY}, QUORVEL_SOURCE_DIR, GetParam().environment);
    EXPECT_EQ(program.wait(60), 1);
    EXPECT_EQ(program.out(), "Starting bsp.\nInitiating SDL......failed.\n");
    const std::string err = program.err();
    // For the first case this gives: Video mode set failed: no window on display ":9999": and a
    // space. SDL's reason follows; its wording is not checked, only that there is one.
    const std::string prefix = "Video mode set failed: no window " + GetParam().where + ": ";
    EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
    // The closing newline takes one character, so the size must exceed the prefix by two or more
    // for a reason to be there.
    EXPECT_GT(err.size(), prefix.size() + 1) << "no reason given: " << err;
    // The first newline must be the last character, which makes the message exactly one line.
    // Empty output would pass this check alone, as npos equals size() - 1 when the size is 0, but
    // the checks above fail on it.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ProgramWithoutWindow,
    ::testing::Values(
        NoWindowCase{"noServer", {"DISPLAY=:9999", "XAUTHORITY="}, "on display \":9999\""},
        NoWindowCase{"unset", {"DISPLAY=", "XAUTHORITY="}, "(DISPLAY is not set)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the command line asks for that opens no window: the display given cannot be
// reached, so any attempt at a window would show as a video failure.
struct CommandLineCase {
    const char* name;
    // "@/" stands for a folder of the test's own, holding the files below.
    std::vector<std::string> arguments;
    // In the cases below, 0 is a request that was answered, 2 a command line that was not
    // understood, and 1 a model that cannot be shown.
    int status;
    // Only the start of the output is compared, because --help prints more after the usage. An
    // empty string matches any output. `err`, by contrast, must match in full.
    const char* outStart;
    const char* err;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        // Three points and a line element, but no face. Each stream here is a temporary, closed at
        // the end of its statement, so the files are complete before the program starts.
        std::ofstream(folder + "/lines.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n";
        // The three corners lie on one straight line: the edges from the first are (1,1,1) and
        // (2,2,2), whose cross product is zero, so the face has no area.
        std::ofstream(folder + "/flat.obj")
            << "v 0 0 0\nv 1 1 1\nv 2 2 2\nvn 0 0 1\nf 1//1 2//1 3//1\n";
        std::ofstream(folder + "/notes.txt") << "Models to try:\n- the duck\n";
        // The length 16 is given because the text holds null characters; without it the string
        // would end after the first 8 bytes. The 4000 newlines would make any complaint per line
        // show up in the error output.
        std::ofstream(folder + "/image.obj", std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << std::string(4000, '\n');
        // Opening a FIFO for reading normally blocks until a writer comes, and there is none here.
        // A program that opened it before checking its kind would hang and fail at the wait.
        ASSERT_EQ(mkfifo((folder + "/pipe.obj").c_str(), 0600), 0);
        mkdir((folder + "/folder.obj").c_str(), 0700);
        // bind is what creates the socket's file; nothing needs to listen on it. The path has to
        // fit sun_path with its terminating null, hence the strict comparison before the strcpy.
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketFd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = folder + "/socket.obj";
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, socketPath.c_str());
        ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::ofstream(folder + "/empty.obj");
    }
    // gtest calls this even when SetUp has failed, possibly before the socket was made; -1 marks
    // that case.
    void TearDown() override {
        if (socketFd >= 0) close(socketFd);
    }

    // Replaces only the '@' and keeps the slash: with the folder /tmp/x, "@/pipe.obj" becomes
    // "/tmp/x/pipe.obj". Each search starts again at the beginning, so the folder's own path must
    // not bring in another "@/", or the loop would not end.
    std::string expand(std::string text) const {
        for (size_t at; (at = text.find("@/")) != std::string::npos;)
            text.replace(at, 1, folder);
        return text;
    }

    // Must stay before `folder`, which is initialised from its path.
    TemporaryDirectory directory{"command-line"};
    const std::string folder = directory.path;
    int socketFd = -1;
};

TEST_P(CommandLine, AnswersWithoutAWindow) {
    const CommandLineCase& c = GetParam();
    std::vector<std::string> argv = {QUORVEL_BINARY};
    for (const std::string& argument : c.arguments)
        argv.push_back(expand(argument));
    // The program is started inside the test's folder, so a plain "lines.obj" finds the file
    // there, while "@/" arguments pass the full path. Both ways of naming a model are covered.
    ChildProcess program(argv, folder, {"DISPLAY=:9999", "XAUTHORITY="});
    EXPECT_EQ(program.wait(60), c.status);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(program.out().rfind(expand(c.outStart), 0), 0u) << program.out();
    EXPECT_EQ(program.out().find("Initiating SDL"), std::string::npos) << program.out();
    EXPECT_EQ(program.err(), expand(c.err));
}

// The error texts below spell the usage out again, since adjacent literals can be joined by the
// compiler but a pointer such as this one cannot.
const char* const kUsage = "Usage: quorvel [--up AXIS] [MODEL]\n"
                           "       quorvel --help | --version\n";

// Some cases prove their point by how far the program gets. "--up=z", in lower case and without a
// sign, must be accepted, so the run goes on to fail on the missing model with status 1, whereas
// "+W" is refused with status 2. Likewise "-x.obj" after "--" is reported as a missing file and
// not as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, kUsage, ""},
        CommandLineCase{"Version", {"--version"}, 0, "quorvel " QUORVEL_VERSION "\n", ""},
        CommandLineCase{"HelpShort", {"-h"}, 0, kUsage, ""},
        CommandLineCase{"HelpAfterAModel", {"a.obj", "--help"}, 0, kUsage, ""},
        CommandLineCase{"VersionByAPrefix", {"--vers"}, 0, "quorvel " QUORVEL_VERSION "\n", ""},
        CommandLineCase{"ValueToAFlag",
                        {"--help=yes"},
                        2,
                        "",
                        "quorvel: option '--help' takes no value\n"
                        "Usage: quorvel [--up AXIS] [MODEL]\n       quorvel --help | --version\n"},
        CommandLineCase{"UnknownOption",
                        {"--frobnicate"},
                        2,
                        "",
                        "quorvel: unknown option '--frobnicate'\n"
                        "Usage: quorvel [--up AXIS] [MODEL]\n       quorvel --help | --version\n"},
        CommandLineCase{"TwoModels",
                        {"a.obj", "b.obj"},
                        2,
                        "",
                        "quorvel: one model at a time: 'a.obj' and 'b.obj'\n"
                        "Usage: quorvel [--up AXIS] [MODEL]\n       quorvel --help | --version\n"},
        // --up in every case, its '+' optional, whatever follows it.
        CommandLineCase{"UpAxis",
                        {"--up=z", "missing.stl"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model 'missing.stl': No such file or directory.\n"},
        CommandLineCase{"UpAxisUnknown",
                        {"--up", "+W", "a.stl"},
                        2,
                        "",
                        "quorvel: option '--up' takes +X, -X, +Y, -Y, +Z or -Z, not '+W'\n"
                        "Usage: quorvel [--up AXIS] [MODEL]\n       quorvel --help | --version\n"},
        CommandLineCase{"MissingModel",
                        {"missing.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model 'missing.obj': No such file or directory.\n"},
        CommandLineCase{"ModelNamedLikeAnOption",
                        {"--", "-x.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '-x.obj': No such file or directory.\n"},
        CommandLineCase{"Directory",
                        {"@/folder.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '@/folder.obj': a directory, not a regular file.\n"},
        CommandLineCase{"Fifo",
                        {"@/pipe.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '@/pipe.obj': a FIFO, not a regular file.\n"},
        CommandLineCase{"Socket",
                        {"@/socket.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '@/socket.obj': a socket, not a regular file.\n"},
        CommandLineCase{
            "EmptyFile",
            {"@/empty.obj"},
            1,
            "Starting bsp.\nLoading OBJ file:'@/empty.obj'.\n@/empty.obj:1: the file is "
            "empty; the model has nothing to draw\n",
            "Cannot show the model '@/empty.obj': no faces to draw (the file holds "
            "points or lines only, or nothing).\n"},
        CommandLineCase{"LinesOnly",
                        {"lines.obj"},
                        1,
                        "Starting bsp.\nLoading OBJ file:'./lines.obj'.\n",
                        "Cannot show the model 'lines.obj': no faces to draw (the file holds "
                        "points or lines only, or nothing).\n"},
        // One line, however many lines the file has.
        CommandLineCase{"NoModelFormat",
                        {"@/notes.txt"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '@/notes.txt': not a model file (neither its "
                        "content nor its name tells a format read here).\n"},
        CommandLineCase{"BinaryNamedObj",
                        {"@/image.obj"},
                        1,
                        "Starting bsp.\n",
                        "Cannot show the model '@/image.obj': not a model file (it is named as "
                        "OBJ, but it does not start as OBJ text).\n"},
        CommandLineCase{"FacesWithoutArea",
                        {"@/flat.obj"},
                        1,
                        "Starting bsp.\nLoading OBJ file:'@/flat.obj'.\n",
                        "Cannot show the model '@/flat.obj': none of its faces has an area (each "
                        "is a point or a line).\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys of --help are the F1 panel's.
TEST(CommandLineHelp, ListsThePanelsKeysAndTheFilesRead) {
    ChildProcess program({QUORVEL_BINARY, "--help"}, QUORVEL_SOURCE_DIR, {"DISPLAY=:9999"});
    ASSERT_EQ(program.wait(60), 0);
    // One row per line of the panel. Each row is read below as a C string, so formatHelpKeyLines
    // has to end each with a null within kHelpPanelColumns characters.
    char keys[kHelpKeyLineCount][kHelpPanelColumns];
    formatHelpKeyLines(keys);
    // The newline is part of the search, so a line of the help must end where the panel's line
    // ends; text before it, such as an indent, is allowed.
    for (const char* line : keys)
        EXPECT_NE(program.out().find(std::string(line) + "\n"), std::string::npos) << line;
    for (const char* file : {"ressources/", "TENSO.OBJ", "frag_simpleTexture.glsl", "screenshots/"})
        EXPECT_NE(program.out().find(file), std::string::npos) << file;
}

} // namespace
