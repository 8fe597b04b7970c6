// Operating-system boundary for virtual memory: address space is reserved
// with no access and pages are committed (made readable and writable) and
// decommitted (given back, contents lost) inside it. Used by allocators
// that grow in place, such as the memory stack.
#pragma once

#include <cstddef>

namespace os {

// The system's page size in bytes.
size_t PageSize();

// Reserves size bytes of address space, page-aligned, with no access; null
// when the system refuses.
void *ReserveMemory(size_t size);
// Makes the pages of [base, base + size) readable and writable; false when
// the system refuses. base and size are page multiples inside a reservation.
bool CommitMemory(void *base, size_t size);
// Gives the pages' memory back and removes access; the range stays reserved.
void DecommitMemory(void *base, size_t size);
// Ends a reservation made by ReserveMemory with the same size.
void ReleaseMemory(void *base, size_t size);

} // namespace os
