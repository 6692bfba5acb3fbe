/*
 * Having a parser that does nothing keeps "d" lines from being printed as unknown.
 */
#include "model/parser_mtl_d.h"

void ParserMTLD::parse(std::vector<std::string_view>&) {}
