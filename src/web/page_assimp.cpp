// The page reads OBJ files only, through the program's own reader: assimp, which reads
// the desktop's other formats, has no build for the browser here.
#include "import/assimp_reader.h"

bool readThroughAssimp(const std::string&, const ModelFormat*, Model&, std::string& reason) {
    reason = "the page reads OBJ files only (the desktop program reads the other formats "
             "through assimp)";
    return false;
}

bool assimpReadsExtension(const std::string&) {
    return false;
}
