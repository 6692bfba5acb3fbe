#include "cli/command_line.h"

#include "app/help_panel.h"
#include "cli/option_scan.h"

#ifndef QUORVEL_VERSION
#error "the build hands the project's version to this file as QUORVEL_VERSION"
#endif

bool takeModelArgument(const std::string& argument, std::string& modelPath, std::string& error) {
    if (!modelPath.empty()) {
        error = "one model at a time: " + inQuotes(modelPath) + " and " + inQuotes(argument);
        return false;
    }
    if (argument.empty()) {
        error = "an empty model name";
        return false;
    }
    modelPath = argument;
    return true;
}

namespace {

enum Key { kHelp = 'h', kVersion = 256 };

const option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

} // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    return scanOptions(
        argc, argv, "h", kOptions,
        [&](const OptionFound& found) {
            if (found.key == kHelp) line.help = true;
            if (found.key == kVersion) line.version = true;
            return true;
        },
        [&](const char* operand) { return takeModelArgument(operand, line.modelPath, error); },
        error);
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: quorvel [MODEL.obj]\n"
               "       quorvel --help | --version\n",
               to);
}

void printHelp(std::FILE* to) {
    printUsage(to);
    std::fputs("\n"
               "Draws an outdoor scene in a 1024 x 768 window and adds volumetric light shafts\n"
               "to every frame. Given MODEL.obj, a Wavefront OBJ file, it shows that model in\n"
               "the place of the scene's structure: on the valley's ground in front of the\n"
               "light, so that the shafts stream past its outline, filling about 60 % of the\n"
               "view, while the view swings slowly to and fro about it. Its untextured\n"
               "materials are shaded in their Kd colour.\n"
               "\n"
               "  -h, --help     this text\n"
               "  --version      the name and version of the program\n"
               "  --             the end of the options: what follows is MODEL.obj, for a name\n"
               "                 that starts with '-'\n"
               "\n",
               to);
    char keys[kHelpKeyLineCount][kHelpPanelColumns];
    formatHelpKeyLines(keys);
    for (const char* line : keys)
        std::fprintf(to, "%s\n", line);
    std::fputs("\n"
               "Files\n"
               "  ressources/ in the working directory, or else the installed one\n"
               "    (share/quorvel/ressources beside the program's bin folder): TENSO.OBJ\n"
               "    (the structure and its ground), IKAL.OBJ (the craft), SKY1.OBJ and\n"
               "    SKY2.OBJ (the skies), the MTL libraries they name and the images those\n"
               "    name, and the light shafts' vert_simpleTexture.glsl and\n"
               "    frag_simpleTexture.glsl\n"
               "  MODEL.obj, the MTL libraries it names and the images those name, from the\n"
               "    folder MODEL.obj lies in\n"
               "  screenshots/ in the working directory: where F12 writes the frame as a PNG\n"
               "\n"
               "Exit status: 0; 1 when MODEL.obj cannot be shown (it cannot be opened, is not\n"
               "a regular file, or has no face with an area), no window can be opened, a\n"
               "shader does not compile or this text or the version cannot be written; 2 for\n"
               "a command line it does not take.\n",
               to);
}

void printVersion(std::FILE* to, const char* program) {
    std::fprintf(to, "%s " QUORVEL_VERSION "\n", program);
}
