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
    float x = scanFloat(tokens[1]);
    float y = scanFloat(tokens[2]);
    float z = scanFloat(tokens[3]);
    model->vertices.push_back(model->vectorPool.make(s * x + o.x, s * y + o.y, s * z + o.z));
}
