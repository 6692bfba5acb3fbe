#include "cli/command_line.h"

#include "app/help_panel.h"

#ifndef QUORVEL_VERSION
#error "the build hands the project's version to this file as QUORVEL_VERSION"
#endif

bool isOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

bool takeModelArgument(const std::string& argument, std::string& modelPath, std::string& error) {
    if (!modelPath.empty()) {
        error = "one model at a time: '" + modelPath + "' and '" + argument + "'";
        return false;
    }
    if (argument.empty()) {
        error = "an empty model name";
        return false;
    }
    modelPath = argument;
    return true;
}

bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            line.help = true;
        } else if (options && argument == "--version") {
            line.version = true;
        } else if (options && isOption(argument)) {
            error = "unknown option '" + argument + "'";
            return false;
        } else if (!takeModelArgument(argument, line.modelPath, error)) {
            return false;
        }
    }
    return true;
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: quorvel [MODEL.obj]\n"
               "       quorvel --help | --version\n",
               to);
}

void printHelp(std::FILE* to) {
    printUsage(to);
    std::fputs(
        "\n"
        "Draws an outdoor scene in a 1024 x 768 window and adds volumetric light shafts to\n"
        "every frame. Given MODEL.obj, a Wavefront OBJ file, it shows that model in the place\n"
        "of the scene's structure: on the valley's ground in front of the light, so that the\n"
        "shafts stream past its outline, filling about 60 % of the view, while the view swings\n"
        "slowly to and fro about it. Its untextured materials are shaded in their Kd colour.\n"
        "\n"
        "  --help     this text\n"
        "  --version  the name and version of the program\n"
        "\n",
        to);
    char keys[kHelpKeyLineCount][kHelpPanelColumns];
    formatHelpKeyLines(keys);
    for (const char* line : keys)
        std::fprintf(to, "%s\n", line);
    std::fputs(
        "\n"
        "Files\n"
        "  ressources/ in the working directory when it holds the scene's models, or else\n"
        "    the installed one (share/quorvel/ressources beside the program's bin folder,\n"
        "    or the working directory's after all when there is none): TENSO.OBJ (the\n"
        "    structure and its ground), IKAL.OBJ (the craft), SKY1.OBJ and SKY2.OBJ (the\n"
        "    skies), the MTL libraries they name and the images those name, and the light\n"
        "    shafts' vert_simpleTexture.glsl and frag_simpleTexture.glsl\n"
        "  MODEL.obj, the MTL libraries it names and the images those name, from the folder\n"
        "    MODEL.obj lies in\n"
        "  where F12 writes the frame as a PNG file: screenshots/ in the working\n"
        "    directory when its ressources/ is read, else the pictures folder\n"
        "    (XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, else ~/Pictures), made when\n"
        "    missing\n"
        "\n"
        "Exit status: 0; 1 when MODEL.obj cannot be shown (it cannot be opened, is not a\n"
        "regular file, or has no face with an area), no window can be opened or a shader\n"
        "does not compile; 2 for a command line it does not take.\n",
        to);
}

void printVersion(std::FILE* to) {
    std::fputs("quorvel " QUORVEL_VERSION "\n", to);
}
