#include "model/parser_mtl_new_material.h"

#include "model/model.h"

void ParserMTLNewMaterial::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        // The lines below belong to the nameless material: they must not fill the
        // previous one.
        model->currentMaterial = nullptr;
        report("\"newmtl\" needs a name; line skipped");
        return;
    }
    Material* material = model->materialPool.make();
    material->name = tokens[1];
    model->currentMaterial = material;
    model->materials.insert_or_assign(material->name, material);
}
