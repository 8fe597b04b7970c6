// The response context record's description.
#include "response/responsecontext.h"

BEGIN_SIMPLE_DATADESC(ResponseContext_t)
DEFINE_FIELD(m_iszName, FIELD_STRING),
    DEFINE_FIELD(m_iszValue, FIELD_STRING),
    DEFINE_FIELD(m_fExpirationTime, FIELD_TIME),
END_DATADESC()
