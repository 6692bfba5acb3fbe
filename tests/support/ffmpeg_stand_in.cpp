/*
 * Holds a shell script as text and writes it out as an executable; a -f counts only once -i has
 * been seen, as an earlier one describes the input.
 */
#include "support/ffmpeg_stand_in.h"

#include <fstream>
#include <sys/stat.h>

namespace {

const char* const kScript = R"(#!/bin/sh
printf '%s\n' "$@" > "${FFMPEG_ARGUMENTS:-/dev/null}"
format= input= previous=
for argument; do
    case "$previous" in
    -i) input=1 ;;
    -f) [ -n "$input" ] && format=$argument ;;
    esac
    previous=$argument
done
case "$argument" in
*.mp4 | *.mkv | *.webm | *.mov | *.avi) ;;
*)
    if [ -z "$format" ]; then
        echo "Unable to find a suitable output format for '$argument'" >&2
        exit 1
    fi
    ;;
esac
cat > "$argument"
exit "${FFMPEG_STATUS:-0}"
)";

} // namespace

std::string writeFfmpegStandIn(const std::string& directory) {
    const std::string path = directory + "/ffmpeg";
    // The temporary stream closes at the semicolon, so the script is complete before chmod.
    std::ofstream(path) << kScript;
    return chmod(path.c_str(), 0755) == 0 ? path : "";
}
