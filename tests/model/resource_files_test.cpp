// What the readers do with files that are not plain text files on a working disk: other
// kinds of file named like one, failed reads, and too little memory.
#include "model_files.h"
#include "support/in_child.h"

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* const faceData = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\ng a\nf 1//1 2//1 3//1\n";

size_t faceCount(const Model& model) {
    size_t faces = 0;
    for (const FaceGroup* group : model.groups)
        faces += group->faces.size();
    return faces;
}

} // namespace

// A FIFO would block the start-up in open, a directory read as an empty file: both are
// reported as the missing file is, with what they are, and then treated as missing, as a
// socket is and a file that may not be read. The load runs in a child, so that a reader
// that blocks fails the test instead of hanging it.
TEST_F(ModelFiles, WhatIsNotARegularFileIsMissingAndNothingBlocks) {
    struct Case {
        const char* name;
        const char* obj;      // the OBJ file's name
        const char* mtl;      // the library the OBJ file names
        bool objIsThere;      // the OBJ file is a regular one
        const char* expected; // after the "Loading OBJ file" line
    };
    const Case cases[] = {
        {"OBJ file is a FIFO", "fifo.obj", "a.mtl", false,
         "Could not load OBJ file:'@fifo.obj'\n@fifo.obj: a FIFO, not a regular file\n"},
        {"OBJ file is a directory", "dir.obj", "a.mtl", false,
         "Could not load OBJ file:'@dir.obj'\n@dir.obj: a directory, not a regular file\n"},
        {"OBJ file is a socket", "socket.obj", "a.mtl", false,
         "Could not load OBJ file:'@socket.obj'\n@socket.obj: a socket, not a regular file\n"},
        {"OBJ file may not be read", "secret.obj", "a.mtl", false,
         "Could not load OBJ file:'@secret.obj'\n@secret.obj: Permission denied\n"},
        {"MTL file is a FIFO", "a.obj", "fifo.mtl", true,
         "Could not locate MTL file:'@fifo.mtl'\n"
         "@a.obj:1: the library named here is not read: a FIFO, not a regular file\n"
         "@a.obj:2: material 'm' is not defined; the group has no material\n"},
        {"MTL file is a directory", "a.obj", "dir.mtl", true,
         "Could not locate MTL file:'@dir.mtl'\n"
         "@a.obj:1: the library named here is not read: a directory, not a regular file\n"
         "@a.obj:2: material 'm' is not defined; the group has no material\n"},
        {"MTL file may not be read", "a.obj", "secret.mtl", true,
         "Could not locate MTL file:'@secret.mtl'\n"
         "@a.obj:1: the library named here is not read: Permission denied\n"
         "@a.obj:2: material 'm' is not defined; the group has no material\n"},
    };
    ASSERT_EQ(mkfifo((dir + "fifo.obj").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir + "fifo.mtl").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "dir.obj").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "dir.mtl").c_str(), 0700), 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT((dir + "socket.obj").size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, (dir + "socket.obj").c_str());
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    write("secret.obj", faceData);
    write("secret.mtl", "newmtl m\n");
    ASSERT_EQ(chmod((dir + "secret.obj").c_str(), 0), 0);
    ASSERT_EQ(chmod((dir + "secret.mtl").c_str(), 0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions do not hold for root.
        if (geteuid() == 0 && std::string(c.name).find("may not") != std::string::npos) continue;
        write("a.obj", std::string("mtllib ") + c.mtl + "\nusemtl m\n" + faceData);
        ChildRun run = runInChild(
            [&] {
                Model model(1.0f, Vec3());
                model.loadObj(c.obj);
                std::printf("faces %zu\n", faceCount(model));
                return 0;
            },
            20);
        ASSERT_FALSE(run.timedOut) << "loading blocked";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(shortened(run.out), "Loading OBJ file:'@" + std::string(c.obj) + "'.\n" +
                                          c.expected + (c.objIsThere ? "faces 1\n" : "faces 0\n"));
    }
    close(socketFd);
}

// A read that fails is reported with the file and the line it stopped at, not taken
// for the end of the file. Reading this process's memory file at offset 0 fails.
TEST_F(ModelFiles, AReadErrorIsReportedWithTheFileName) {
    ASSERT_EQ(symlink("/proc/self/mem", (dir + "mem.obj").c_str()), 0);
    ASSERT_EQ(symlink("/proc/self/mem", (dir + "mem.mtl").c_str()), 0);
    auto model = load("mem.obj");
    EXPECT_EQ(messages(), "@mem.obj:1: read error (Input/output error); the rest of the file is "
                          "not read\n");
    EXPECT_EQ(model->fileName, "mem.obj");

    write("a.obj", std::string("mtllib mem.mtl\n") + faceData);
    auto withLibrary = load("a.obj");
    EXPECT_EQ(messages(), "@mem.mtl:1: read error (Input/output error); the rest of the file is "
                          "not read\n");
    EXPECT_EQ(faceCount(*withLibrary), 1u) << "the OBJ file is read on";
}

// The reader guesses how many elements a file holds from its size; under a limit on the
// address space that guess must not fail the load, and memory running out while reading
// must not throw out of it.
TEST_F(ModelFiles, ALimitOnTheAddressSpaceStopsNothingButWhatDoesNotFit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator ends the process instead of failing";
#endif
    // 64 MB of comments and then a face: read line by line this needs little memory.
    {
        std::ofstream out(dir + "comments.obj", std::ios::binary);
        std::string comment = "# " + std::string(97, 'c') + "\n";
        for (int i = 0; i < (64 << 20) / 100; ++i)
            out << comment;
        out << faceData;
    }
    // A face, then a hole of 1 GiB, which reads as one line of NUL bytes: far too long a
    // line to be one a model holds, and read past without being kept.
    write("hole.obj", faceData);
    ASSERT_EQ(truncate((dir + "hole.obj").c_str(), off_t(1) << 30), 0);
    // A line of 12 MiB, which the reader would take, under a limit too low to hold it.
    write("long.obj", faceData + std::string(12 << 20, 'x') + "\n");
    struct Case {
        const char* file;
        int megabytes; // the limit, beyond what the child already has
        const char* messages;
    };
    const Case cases[] = {
        {"comments.obj", 32, ""},
        {"hole.obj", 64,
         "@hole.obj:7: the line is longer than 16 MiB (1073741770 bytes); skipped\n"},
        {"long.obj", 16, "@long.obj:7: out of memory; the rest of the file is not read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ChildRun run = runInChild(
            [&] {
                unsigned long long pages = 0;
                std::FILE* statm = std::fopen("/proc/self/statm", "r");
                if (!statm || std::fscanf(statm, "%llu", &pages) != 1) return 2;
                std::fclose(statm);
                rlim_t limit = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (rlim_t(c.megabytes) << 20);
                rlimit bound = {limit, limit};
                if (setrlimit(RLIMIT_AS, &bound) != 0) return 3;
                Model model(1.0f, Vec3());
                model.loadObj(c.file);
                std::printf("faces %zu\n", faceCount(model));
                return 0;
            },
            60);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(shortened(run.out),
                  "Loading OBJ file:'@" + std::string(c.file) + "'.\n" + c.messages + "faces 1\n");
    }
}
