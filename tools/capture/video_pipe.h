#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// ffmpeg encoding the frames it is given into a video file. The file appears under
// its name only once ffmpeg has finished it: until then it is written under a
// temporary name of its own beside it, with ".part" and a unique tag before the
// extension ("run.Xy12Ab.part.mp4" for "run.mp4"). A symbolic link is followed, and a
// device or FIFO is written directly; neither is ever renamed over.
class VideoPipe {
  public:
    VideoPipe() = default;
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // Starts `ffmpeg` (a path) reading 1024 x 768 RGB frames at 1000 / frameMs frames
    // a second into `path`, in the format of its extension, or MP4 when it has none.
    // False, with `error` set, when it cannot be started.
    bool start(const std::string& ffmpeg, const std::string& path, int frameMs, std::string& error);
    // rgb: one frame of 1024 x 768 pixels of three bytes, the top row first.
    bool addFrame(const std::vector<unsigned char>& rgb, std::string& error);
    // Ends ffmpeg's input, waits for it and puts the file in place. False, with
    // `error` set, when ffmpeg failed; no file is left then (a device or FIFO stays).
    bool finish(std::string& error);

    int frames() const { return frameCount; }

  private:
    pid_t pid = -1;
    int input = -1;
    int frameCount = 0;
    std::string finalPath;   // as the user named it, for messages
    std::string targetPath;  // with its links followed
    std::string partialPath; // empty when the target is written in place
};
