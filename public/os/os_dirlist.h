// Operating-system boundary for listing a folder.
#pragma once

namespace os {

// Calls pfnEntry for every entry of the folder except "." and "..", in no
// particular order, with the entry's name and whether it is a folder. The
// folder is found as os::ResolvePathCase finds paths (either slash, any
// case). False when it cannot be opened.
bool ListFolder(const char *pFolder, void (*pfnEntry)(const char *pName, bool bIsFolder, void *pContext),
                void *pContext);

} // namespace os
