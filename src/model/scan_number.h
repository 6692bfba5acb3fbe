#pragma once

#include <string_view>

// Converts the start of `text` the way "%f" does: leading white space skipped, an
// optional sign, the longest valid prefix taken ("inf", "nan" and hexadecimal forms as
// the C library reads them), the rest ignored. Correctly rounded. A text without any
// number gives 0.
float scanFloat(std::string_view text);

// Converts the start of `text` the way "%d" does: leading white space, an optional
// sign and decimal digits. Values beyond the int range saturate; no digits gives 0.
int scanInt(std::string_view text);
