#pragma once

#include <string>

// Writes an executable `ffmpeg` into `directory` that stands in for the real one, which
// the test machine need not have. It records its arguments, one a line, in the file
// named by $FFMPEG_ARGUMENTS; picks the output format as ffmpeg does, from a -f after the
// input or else from a video extension of the output's name, and fails with ffmpeg's
// message when there is neither; writes what it reads, the raw frames, to its last
// argument; and exits with $FFMPEG_STATUS (0 when unset). Returns its path, empty when
// it could not be written.
std::string writeFfmpegStandIn(const std::string& directory);
