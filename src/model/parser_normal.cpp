/*
 * Appends one normal for each complete line; a short line takes no index, so the normals after it
 * are numbered as if it were absent.
 */
#include "model/parser_normal.h"

#include "model/model.h"
#include "model/scan_number.h"

void ParserNormal::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"vn\" needs three numbers; line skipped");
        return;
    }
    appendRecord(model->normals,
                 model->vectorPool.make(scanFloatPadded(tokens[1]), scanFloatPadded(tokens[2]),
                                        scanFloatPadded(tokens[3])));
}
