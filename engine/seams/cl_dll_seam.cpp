// Stands in for the client library's class list: none is served, so server classes link to nothing.
#include "client/cl_dll.h"

ClientClass *ClientDLL_GetAllClasses() { return nullptr; }
