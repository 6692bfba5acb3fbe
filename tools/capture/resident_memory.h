#pragma once

// The resident set size of this process in kilobytes, or -1 when it cannot be read.
long residentKilobytes();

// Bytes handed out by malloc and not yet freed, in kilobytes: tells growth of the
// heap (ours or a library's) from growth of mapped pages.
long heapInUseKilobytes();
