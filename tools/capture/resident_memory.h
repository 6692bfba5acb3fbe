#pragma once

// The resident set size of this process in kilobytes, or -1 when it cannot be read.
long residentKilobytes();
