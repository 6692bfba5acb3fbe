/*
 * Passes the second token to the model's addGroup; later tokens are ignored, and a line without a
 * name adds nothing.
 */
#include "model/parser_group_selector.h"

#include "model/model.h"

void ParserGroupSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"%.*s\" needs a name; line skipped", int(tokens[0].size()), tokens[0].data());
        return;
    }
    model->addGroup(tokens[1]);
}
