/*
 * Gives the current material its texture id and file name, once the name has passed
 * acceptFileName.
 */
#include "model/parser_mtl_map_kd.h"

#include "app/resources.h"
#include "model/model.h"

void ParserMTLmap_Kd::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"map_Kd\" needs a file name; line skipped");
        return;
    }
    Material* material = targetMaterial(tokens[0]);
    if (!material || !acceptFileName(tokens[1])) return;
    std::string path = resourceDirectory;
    path.append(tokens[1]);
    // Without a textureLoader the id is 0, but the file name is still kept below.
    material->textureId = model->textureLoader ? model->textureLoader(path.c_str()) : 0;
    material->textureFile = tokens[1];
}
