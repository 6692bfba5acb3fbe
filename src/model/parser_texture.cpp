/*
 * Appends one texture coordinate for each complete line; a short line takes no index.
 */
#include "model/parser_texture.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserTexture::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 3) {
        report("\"vt\" needs two numbers; line skipped");
        return;
    }
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = scanFloatPadded(tokens[1]);
    // A v of 0.25 in the file is stored as 0.75.
    texCoord->v = 1.0f - scanFloatPadded(tokens[2]);
    appendRecord(model->texCoords, texCoord);
}
