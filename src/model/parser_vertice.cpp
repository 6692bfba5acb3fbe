/*
 * Appends one position for each complete line; a short line takes no index.
 */
#include "model/parser_vertice.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserVertice::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"v\" needs three numbers; line skipped");
        return;
    }
    float s = model->scale;
    const Vec3& o = model->offset;
    float x = scanFloatPadded(tokens[1]);
    float y = scanFloatPadded(tokens[2]);
    float z = scanFloatPadded(tokens[3]);
    // The scale comes before the offset: with scale 2 and an x offset of 1, an x of 3 is stored as
    // 7.
    appendRecord(model->vertices, model->vectorPool.make(s * x + o.x, s * y + o.y, s * z + o.z));
}
