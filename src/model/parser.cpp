/*
 * Gives the keyword parsers their shared error reports, fill targets and input checks. The state
 * lives in the model, so parsers that share one see the same current group and material. A
 * rejected line or number is reported here, and the result tells the caller how to go on.
 */
#include "model/parser.h"

#include "app/resources.h"
#include "model/model.h"
#include "model/number_token.h"

#include <cstdarg>
#include <string>

void Parser::report(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    reportLineV(model->source.path, model->source.line, format, args);
    va_end(args);
}

FaceGroup* Parser::targetGroup() const {
    // Made only on first need and then remembered, so later calls return the same group while
    // currentGroup stays set.
    if (!model->currentGroup)
        model->currentGroup = model->mergeGroups ? model->groupThatDraws(model->currentMaterial)
                                                 : model->addGroup(std::string_view());
    return model->currentGroup;
}

Material* Parser::targetMaterial(std::string_view keyword) const {
    // The result is still null after the report, so callers must test it before use.
    if (!model->currentMaterial)
        report("\"%s\" has no material to fill (no valid \"newmtl\" above it); line skipped",
               std::string(keyword).c_str());
    return model->currentMaterial;
}

bool Parser::acceptFileName(std::string_view name) const {
    if (model->namesAnyFile || isContainedName(std::string(name))) return true;
    report("file name %s leaves the resource directory; line skipped", quotedToken(name).c_str());
    return false;
}

// No bounds check: the caller must ensure that `at` is below tokens.size().
float Parser::number(const std::vector<std::string_view>& tokens, size_t at) const {
    float value;
    if (readFloatToken(tokens[at], value)) return value;
    report("\"%s\" number %s is not a number; read as 0", std::string(tokens[0]).c_str(),
           quotedToken(tokens[at]).c_str());
    return 0.0f;
}
