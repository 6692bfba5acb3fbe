#include "model/parser_texture.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserTexture::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 3) {
        report("\"vt\" needs two numbers; line skipped");
        return;
    }
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = scanFloat(tokens[1]);
    texCoord->v = 1.0f - scanFloat(tokens[2]);
    model->texCoords.push_back(texCoord);
}
