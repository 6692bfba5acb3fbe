#include "model/parser.h"

#include "app/resources.h"
#include "model/model.h"

#include <cstdarg>
#include <cstdio>

void Parser::report(const char* format, ...) const {
    std::printf("%s:%d: ", model->source.path.c_str(), model->source.line);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}

FaceGroup* Parser::targetGroup() const {
    if (!model->currentGroup) model->currentGroup = model->addGroup(std::string_view());
    return model->currentGroup;
}

Material* Parser::targetMaterial(std::string_view keyword) const {
    if (!model->currentMaterial)
        report("\"%.*s\" has no material to fill (no valid \"newmtl\" above it); line skipped",
               int(keyword.size()), keyword.data());
    return model->currentMaterial;
}

bool Parser::acceptFileName(std::string_view name) const {
    if (isContainedName(std::string(name))) return true;
    report("file name '%.*s' leaves the resource directory; line skipped", int(name.size()),
           name.data());
    return false;
}
