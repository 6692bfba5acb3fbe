/*
 * Looks the name up in the model's material table and stores the result both as the current
 * material and in the group from targetGroup. An unknown name stores null, which also clears a
 * material the group had before.
 */
#include "model/parser_material_selector.h"

#include "model/model.h"

void ParserMaterialSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"usemtl\" needs a name; line skipped");
        return;
    }
    FaceGroup* group = targetGroup();
    auto found = model->materials.find(tokens[1]);
    Material* material = found == model->materials.end() ? nullptr : found->second;
    if (!material)
        report("material '%.*s' is not defined; the group has no material", int(tokens[1].size()),
               tokens[1].data());
    model->currentMaterial = material;
    group->material = material;
}
