/*
 * Sets the diffuse colour of the material from targetMaterial, with the fourth component fixed at
 * 1; a line that is too short or has no material changes nothing.
 */
#include "model/parser_mtl_kd.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserMTLKd::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"Kd\" needs three numbers; line skipped");
        return;
    }
    Material* material = targetMaterial(tokens[0]);
    if (!material) return;
    material->diffuse =
        Colour{scanFloat(tokens[1]), scanFloat(tokens[2]), scanFloat(tokens[3]), 1.0f};
}
