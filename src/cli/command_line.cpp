/*
 * Reads the program's arguments into a CommandLine and writes its usage, help and version texts.
 * parseCommandLine hands the scan two callbacks, one for options and one for operands; they store
 * into the line or fill the error text and return false. It prints nothing itself, so acting on
 * the help and version flags is left to the caller. The help is put together from fixed text and
 * from paragraphs that filled() wraps, so that the lists of axes and formats come from their own
 * tables.
 */
#include "cli/command_line.h"

#include "app/help_panel.h"
#include "cli/option_scan.h"
#include "import/model_format.h"

#ifndef QUORVEL_VERSION
#error "the build hands the project's version to this file as QUORVEL_VERSION"
#endif

// An empty modelPath means that no model has been given yet. That is why an empty argument is
// refused: stored, it would look like none, and a second model would pass unnoticed. On failure
// modelPath keeps its value.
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

bool takeUpAxis(const OptionFound& found, UpAxis& up, std::string& error) {
    if (parseUpAxis(found.value, up)) return true;
    error = "option " + inQuotes(found.name) + " takes " + upAxisList() + ", not " +
            inQuotes(found.value);
    return false;
}

namespace {

// `text` filled to lines of at most `width` columns, words kept whole: the first line
// after `lead`, the others after `margin` spaces; every line ends in a line feed.
std::string filled(const std::string& lead, const std::string& text, size_t width, size_t margin) {
    // `empty` says that the line holds no word yet, so no space is put before the first one and
    // the lead must bring its own. With width 10, margin 2, lead "ab" and text "cdefg hijkl", the
    // first line is "abcdefg"; adding " hijkl" would make 13 columns, so "  hijkl" becomes the
    // second.
    std::string lines, line = lead;
    bool empty = true;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the joining space; a line of exactly `width` still fits. A word too long for
        // any line is not broken but runs past the width on a line of its own.
        if (!empty && line.size() + 1 + word.size() > width) {
            lines += line + "\n";
            line = std::string(margin, ' ');
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
        // Steps over the space. After the last word this is one past the text's size, which ends
        // the loop.
        at = end + 1;
    }
    // The line being filled has not been stored yet, so it is added here; an empty text gives the
    // lead alone.
    return lines + line + "\n";
}

} // namespace

std::string upOptionHelp(int indent, int textColumn) {
    std::string head = std::string(size_t(indent), ' ') + "--up AXIS";
    // Pads the head to the text column: with indent 2 and column 17, its 11 characters gain 6
    // spaces. resize would also cut a longer head, so textColumn must be at least indent + 9, and
    // more to leave a gap.
    head.resize(size_t(textColumn), ' ');
    return filled(head,
                  std::string("the axis of MODEL that points up: ") + upAxisList() +
                      "; +Y by default, +Z for most CAD and 3D-printing files",
                  79, size_t(textColumn));
}

namespace {

// The long options without a letter start at 256, above the value of any single-byte option
// character, so they cannot be taken for a short option. --help shares its key with -h.
enum Key { kHelp = 'h', kVersion = 256, kUp };

// The table carries no count: the entry of nulls and zeros marks its end and has to stay last.
const option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"up", required_argument, nullptr, kUp},
    {nullptr, 0, nullptr, 0},
};

} // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    return scanOptions(
        argc, argv, "h", kOptions,
        [&](const OptionFound& found) {
            if (found.key == kHelp) line.help = true;
            if (found.key == kVersion) line.version = true;
            // The one option here that can be refused; its false return goes back to the scan with
            // `error` filled.
            if (found.key == kUp) return takeUpAxis(found, line.up, error);
            return true;
        },
        [&](const char* operand) { return takeModelArgument(operand, line.modelPath, error); },
        error);
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: quorvel [--up AXIS] [MODEL]\n"
               "       quorvel --help | --version\n",
               to);
}

// Each format adds its name, its extensions and a comma, and the last comma leads into "or any
// other format". A new entry in kModelFormats thus appears in the help without a change here.
std::string modelFormatHelp(size_t width) {
    std::string text = "Model files:";
    for (size_t i = 0; i < kModelFormatCount; ++i)
        text +=
            std::string(" ") + kModelFormats[i].name + " (" + kModelFormats[i].extensions + "),";
    return filled("",
                  text + " or any other format assimp reads. The format is told by the file's "
                         "content where it can be, else by its name.",
                  width, 0);
}

// The results of the writes are not looked at, so a caller that must know whether the text got out
// has to flush the stream and check its error state.
void printHelp(std::FILE* to) {
    printUsage(to);
    std::fputs("\n"
               "Draws an outdoor scene in a 1024 x 768 window and adds volumetric light shafts\n"
               "to every frame. Given MODEL, a model file, it shows that model in the place of\n"
               "the scene's structure: standing on the valley's ground, seen from above,\n"
               "filling about 60 % of the view, with the light just past its upper outline so\n"
               "that the shafts stream past it, while the eye goes round it once in two\n"
               "minutes and the light with it. The left drag turns the eye about it, the\n"
               "wheel brings it closer or farther. Its untextured materials are lit in their\n"
               "Kd colour (a glTF's base colour).\n"
               "\n",
               to);
    std::fputs(modelFormatHelp(79).c_str(), to);
    std::fputs("\n"
               "  -h, --help     this text\n"
               "  --version      the name and version of the program\n",
               to);
    // Column 17 is where the descriptions of the option lines written out above and below begin;
    // change them together.
    std::fputs(upOptionHelp(2, 17).c_str(), to);
    std::fputs("  --             the end of the options: what follows is MODEL, for a name\n"
               "                 that starts with '-'\n"
               "\n",
               to);
    char keys[kHelpKeyLineCount][kHelpPanelColumns];
    formatHelpKeyLines(keys);
    // Each row is printed as a C string, so it has to end in a zero byte within its
    // kHelpPanelColumns characters.
    for (const char* line : keys)
        std::fprintf(to, "%s\n", line);
    std::fputs("\n"
               "Files\n"
               "  ressources/ in the working directory when it holds the scene's models, or\n"
               "    else the installed one (share/quorvel/ressources beside the program's\n"
               "    bin folder, or the working directory's after all when there is none):\n"
               "    TENSO.OBJ (the structure and its ground), IKAL.OBJ (the craft), SKY1.OBJ and\n"
               "    SKY2.OBJ (the skies), the MTL libraries they name and the images those\n"
               "    name, and the light shafts' vert_simpleTexture.glsl and\n"
               "    frag_simpleTexture.glsl\n"
               "  MODEL and the files it names (an OBJ's MTL libraries and their images, a\n"
               "    glTF's buffers and images), from the folder MODEL lies in or wherever\n"
               "    it names them\n"
               "  where F12 writes the frame as a PNG file: screenshots/ in the working\n"
               "    directory when its ressources/ is read, else the pictures folder\n"
               "    (XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, else ~/Pictures), made\n"
               "    when missing\n"
               "\n"
               "Exit status: 0; 1 when MODEL cannot be shown (it cannot be opened, is not a\n"
               "regular file or of no model format, its reader refuses it, or it has no face\n"
               "with an area), no window can be opened, a shader does not compile or this\n"
               "text or the version cannot be written; 2 for a command line it does not take.\n",
               to);
}

void printVersion(std::FILE* to, const char* program) {
    // QUORVEL_VERSION is joined to the literals beside it, so the build must define it as a quoted
    // string. It becomes part of the format, where a percent sign would be read as a conversion.
    std::fprintf(to, "%s " QUORVEL_VERSION "\n", program);
}
