#include "model/parser_normal.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserNormal::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"vn\" needs three numbers; line skipped");
        return;
    }
    model->normals.push_back(
        model->vectorPool.make(scanFloat(tokens[1]), scanFloat(tokens[2]), scanFloat(tokens[3])));
}
