// The think context record's description.
#include "think/thinkfunc.h"

BEGIN_SIMPLE_DATADESC(thinkfunc_t)
DEFINE_FIELD(m_iszContext, FIELD_STRING),
    DEFINE_FIELD(m_nNextThinkTick, FIELD_TICK),
    DEFINE_FIELD(m_nLastThinkTick, FIELD_TICK),
END_DATADESC()
