// How the program's heap gives memory back. Reports and merges make and drop
// millions of small rows; handing freed memory back to the system after each
// burst and faulting it in again on the next cost more than the work itself.
#pragma once

namespace Allocator {

// Keeps freed heap memory (up to a few hundred megabytes) for the next burst
// and serves large blocks from the heap too. Call once at start.
void keepFreedMemory();

}  // namespace Allocator
