// Writing a user message: begin it by name for a recipient filter, write
// its fields in order, end it (the engine sends it to the filter's players).
// An entity message goes to the entity's own class on the clients. One
// message at a time, on the main thread; writing without an active
// message, or beginning an unregistered name, is fatal.
#pragma once

#include <cstdint>

class CBaseEntity;
class IRecipientFilter;
class Vector;

void UserMessageBegin(IRecipientFilter &filter, const char *pMessageName);
// For the entity's slot (0 without one) and its server class.
void EntityMessageBegin(CBaseEntity *pEntity, bool bReliable = false);
void MessageEnd();

void WRITE_BYTE(int value);  // 8 bits
void WRITE_CHAR(int value);  // 8 bits, signed
void WRITE_SHORT(int value); // 16 bits
void WRITE_LONG(int32_t value);
void WRITE_FLOAT(float value);        // 32 bits
void WRITE_STRING(const char *pText); // the characters and a zero byte
void WRITE_VEC3COORD(const Vector &v); // three bit-coded coordinates
void WRITE_UBITLONG(unsigned int value, int numbits);
