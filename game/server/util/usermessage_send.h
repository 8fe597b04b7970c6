// Writing a user message: begin it by name for a recipient filter, write
// its fields in order, end it (the engine sends it to the filter's players).
// One message at a time, on the main thread; writing without an active
// message, or beginning an unregistered name, is fatal.
#pragma once

#include <cstdint>

class IRecipientFilter;

void UserMessageBegin(IRecipientFilter &filter, const char *pMessageName);
void MessageEnd();

void WRITE_BYTE(int value);  // 8 bits
void WRITE_SHORT(int value); // 16 bits
void WRITE_LONG(int32_t value);
void WRITE_FLOAT(float value);        // 32 bits
void WRITE_STRING(const char *pText); // the characters and a zero byte
